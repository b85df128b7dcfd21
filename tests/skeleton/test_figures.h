// A small skeleton used by the skeleton, controller and skin tests: a root, a torso with a
// head, an arm, and skins that overlap on the head slot.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/skeleton/skeleton_json.h"

namespace seven::testfig {

// Parsed anew and returned by value, so a caller can change its copy without touching other tests.
// The numbers are asserted in several tests, so a change here has to be followed there. Clip
// angles are added to the setup rotation: the arm rests at -90 and stands at -90 + 100 = 10
// degrees from 0.4 s of swing on. The wave clip gives no duration on purpose, so its last key at 2
// s sets it. The sword lists its points flat and the stick as pairs inside "shapes", which covers
// both spellings.
inline nlohmann::json document() {
    return nlohmann::json::parse(R"({
  "bones": [
    {"name": "root"},
    {"name": "torso", "parent": "root", "y": 1.0},
    {"name": "head", "parent": "torso", "y": 0.5, "rotation": 10},
    {"name": "arm", "parent": "torso", "x": 0.3, "rotation": -90, "scaleX": 2}
  ],
  "slots": [
    {"name": "body", "bone": "torso", "attachment": "body"},
    {"name": "head", "bone": "head", "attachment": "head", "color": "#ff000080"},
    {"name": "weapon", "bone": "arm", "attachment": "weapon"}
  ],
  "skins": {
    "default": {"body": {"body": {"type": "rect", "width": 0.4, "height": 0.6, "fill": "#336699"}}},
    "hero/head": {"head": {"head": {"type": "ellipse", "width": 0.5, "height": 0.5, "fill": "#ffffff"}}},
    "hero/head_2": {"head": {"head": {"type": "ellipse", "width": 0.8, "height": 0.4, "fill": "#00ff00"}}},
    "sword": {"weapon": {"weapon": {"points": [0, 0, 1, 0, 1, 0.1], "fill": "#cccccc"},
                         "spare": {"points": [0, 0, 1, 0, 0, 1]}}},
    "stick": {"weapon": {"weapon": {"shapes": [
        {"points": [[0, 0], [0.5, 0], [0.5, 0.05], [0, 0.05]], "fill": "#8b5a2b",
         "outline": "#000000", "outlineWidth": 0.01}]}}}
  },
  "animations": {
    "idle": {
      "bones": {"head": {"rotate": [{"time": 0, "angle": 0, "ease": "easeInOut"}, {"time": 1, "angle": 20}]}},
      "events": [{"time": 0.5, "name": "Blink"}]
    },
    "swing": {
      "duration": 1.0,
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 0, "ease": "easeIn"}, {"time": 0.4, "angle": 100}],
                        "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0.2, "y": -0.4}],
                        "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 0.5, "y": 2}]}},
      "slots": {"weapon": {"attachment": [{"time": 0, "name": "weapon"}, {"time": 0.5, "name": null}],
                           "color": [{"time": 0, "color": "#ffffff"}, {"time": 1, "color": "#000000"}]}},
      "events": [{"time": 0.0, "name": "Start"}, {"time": 0.3, "name": "HitTarget", "int": 3, "string": "x"},
                 {"time": 1.0, "name": "End"}]
    },
    "wave": {
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 50}, {"time": 2, "angle": 50}]}}
    }
  }
})");
}

// Each call parses again, so two skeletons built from two calls share no data. The second argument
// is the source name that the parser puts in its log messages.
inline std::shared_ptr<const SkeletonData> data() {
    return parseSkeletonData(document(), "test/figure");
}

} // namespace seven::testfig
