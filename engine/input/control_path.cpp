/*
 * Parses a textual control path into a layout and a list of components, then finds the controls of
 * a device that it names. A component is either a plain name, matched against direct children
 * only, or a usage in braces, searched through whole subtrees. Resolving narrows a set of controls
 * component by component, and results are added to the caller's list without duplicates.
 */
#include "engine/input/control_path.h"

#include <algorithm>

namespace seven::input {

namespace {
void addUnique(std::vector<InputControl*>& out, InputControl* c) {
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
}

// Tests the control itself and goes on below it even after a match, so a parent and its child can
// both be collected, the parent first.
void collectUsage(InputControl* c, const std::string& usage, std::vector<InputControl*>& out) {
    if (c->hasUsage(usage)) addUnique(out, c);
    for (InputControl* child : c->children())
        collectUsage(child, usage, out);
}
} // namespace

bool ControlPath::parse(std::string_view text, ControlPath& out) {
    // Built aside and moved into `out` only at the end, so a failed parse leaves `out` as it was.
    ControlPath p;
    size_t pos = 0;
    if (text.empty()) return false;
    if (text[0] == '<') {
        size_t close = text.find('>');
        // A close at index 1 means "<>", an empty layout.
        if (close == std::string_view::npos || close == 1) return false;
        p.layout = std::string(text.substr(1, close - 1));
        pos = close + 1;
    } else {
        // "*/..." or a bare layout name ("Keyboard/space", "/Keyboard/space").
        if (text[0] == '/') pos = 1;
        // For "/Keyboard/space" pos is 1 and slash is 9, giving the layout "Keyboard"; pos then
        // rests on the slash, where the component loop expects it.
        size_t slash = text.find('/', pos);
        p.layout =
            std::string(text.substr(pos, slash == std::string_view::npos ? text.size() - pos : slash - pos));
        if (p.layout.empty()) return false;
        pos = slash == std::string_view::npos ? text.size() : slash;
    }
    while (pos < text.size()) {
        if (text[pos] != '/') return false;
        ++pos;
        size_t next = text.find('/', pos);
        if (next == std::string_view::npos) next = text.size();
        std::string_view part = text.substr(pos, next - pos);
        // Refuses doubled and trailing slashes, such as "Keyboard/".
        if (part.empty()) return false;
        Component c;
        if (part.front() == '{') {
            // Three characters is the least that leaves a usage between the braces; "{}" is
            // refused.
            if (part.size() < 3 || part.back() != '}') return false;
            c.text = std::string(part.substr(1, part.size() - 2));
            c.usage = true;
        } else {
            if (part.find_first_of("{}<>") != std::string_view::npos) return false;
            c.text = std::string(part);
        }
        p.components.push_back(std::move(c));
        pos = next;
    }
    out = std::move(p);
    return true;
}

bool ControlPath::matchesDevice(const InputDevice& device) const {
    return device.matchesLayout(layout);
}

void ControlPath::resolve(const InputDevice& device, std::vector<InputControl*>& out) const {
    // A path with a layout alone parses but resolves to nothing.
    if (components.empty() || !matchesDevice(device)) return;
    // Walk level by level: `current` holds the controls matched so far (nullptr = the device).
    std::vector<InputControl*> current{nullptr};
    for (const Component& comp : components) {
        std::vector<InputControl*> next;
        for (InputControl* at : current) {
            const std::vector<InputControl*>& kids = at ? at->children() : device.controls();
            for (InputControl* k : kids) {
                // Subtrees can overlap when an earlier usage matched both a control and its
                // descendant, hence the unique adds.
                if (comp.usage)
                    collectUsage(k, comp.text, next);
                else if (k->matchesName(comp.text))
                    addUnique(next, k);
            }
        }
        current = std::move(next);
        if (current.empty()) return;
    }
    for (InputControl* c : current)
        addUnique(out, c);
}

} // namespace seven::input
