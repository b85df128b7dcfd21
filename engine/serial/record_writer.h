// Writes a record's field list as compact JSON through the field codecs (engine/core/codec.h),
// the text form of every save file:
//
//   - one object, keys in declaration order, no spaces or line breaks, no trailing newline;
//   - int: plain decimal ("10", "-3"); bool: true/false;
//   - float: always with a fractional part ("300.0", "1.5", "0.1"): whole values get ".0",
//     fractional ones the shortest digits that read back to the same float; no exponent
//     below 1e15, "1.0e+20" style above; NaN and infinities are written as 0.0;
//   - string: JSON escapes; bytes that are not valid UTF-8 become U+FFFD, so the text is
//     always valid JSON;
//   - std::vector / std::array: "[a,b]"; nested records: objects;
//   - ContentRef: {"instanceID":N}, 0 for an empty reference; TemplateRef: its path string;
//   - Vec2: [x,y]; Color: [r,g,b,a]; enums as their integer.
#pragma once

#include <string>

#include "engine/core/codec.h"

namespace seven::serial {

// appendInt, appendFloat, appendDouble and appendString are declared in codec.h.

/// The record as one line of compact JSON (the save-file text form).
template <class R> std::string toJson(const R& record) {
    std::string out;
    out.reserve(256);
    Codec<R>::write(out, record);
    return out;
}

} // namespace seven::serial
