// SPDX-License-Identifier: MIT
// The headless model: the one model of the process, values and the kinds
// of attributes.
#include "frame/runtime/model_internal.h"

#include <cstdlib>

namespace orrery::rt {

using namespace detail;

// Holds the process-wide model and reads its variant values. M() hands out the same object on each
// call, while AsInt, AsDouble and AsText turn a Value into one type, with a fallback or empty text
// where the held type does not fit. The presentation is kPerson unless ORRERY_PRESENTATION is
// exactly "model".
Presentation state::DefaultPresentation() {
    const char *choice = std::getenv("ORRERY_PRESENTATION");
    return choice && std::strcmp(choice, "model") == 0 ? Presentation::kModel : Presentation::kPerson;
}

state::Model &state::M() {
    // Built on the first call and shared by all callers, so a change through the reference is seen
    // everywhere.
    static Model model;
    return model;
}

int AsInt(const Value &v, int fallback) {
    if (auto i = std::get_if<int>(&v))
        return *i;
    if (auto d = std::get_if<double>(&v)) {
        // Casting a double outside int's range is undefined, hence the check: 3.9 gives 3, 1e12
        // gives INT_MAX.
        if (*d >= static_cast<double>(INT_MIN) && *d <= static_cast<double>(INT_MAX))
            return static_cast<int>(*d);
        return *d > 0 ? INT_MAX : *d < 0 ? INT_MIN : fallback; // saturated; NaN: the fallback
    }
    return fallback;
}

double AsDouble(const Value &v, double fallback) {
    if (auto d = std::get_if<double>(&v))
        return *d;
    if (auto i = std::get_if<int>(&v))
        return *i;
    return fallback;
}

// A number gives empty text; it is not formatted.
std::string AsText(const Value &v) {
    if (auto s = std::get_if<std::string>(&v))
        return *s;
    return std::string();
}

AttrKind AttributeKind(int attr) {
    switch (attr) {
    case kAttrVisible:
    case kAttrLeft:
    case kAttrTop:
    case kAttrWidth:
    case kAttrHeight:
    case kAttrSystemWindow:
    case kAttrStyle:
    case kAttrEnabled:
    case QV_ATTR_TEXT_OFFSET:
    case QV_ATTR_TEXT_ITALIC:
    case QV_ATTR_TEXT_STRIKEOUT:
    case QV_ATTR_TEXT_UNDERLINE:
    case QV_ATTR_TEXT_POINT_SIZE:
    case QV_ATTR_TEXT_BOLD:
    case QV_ATTR_TEXT_JUSTIFY:
    case QV_ATTR_CARET_INDEX:
    case QV_ATTR_FIRST_VISIBLE_LINE:
    case QV_ATTR_GRID_COLOR:
    case QV_ATTR_PLOT_BGCOLOR:
    case QV_ATTR_CELL_MODE:
    case QV_ATTR_CELL_JUSTIFY:
    case QV_ATTR_COLUMN_WIDTH:
        return AttrKind::kInt;
    case kAttrInterval:
        return AttrKind::kNumber;
    case kAttrTitle:
    case kAttrLabel:
    case QV_ATTR_TEXT_FONT:
        return AttrKind::kText;
    // kAttrValue is not listed above, so it lands here and may hold a number or a text.
    default:
        return AttrKind::kAny;
    }
}

bool IsToggleStyle(int style) {
    return style == kRadioButtonStyle || style == kCheckBoxStyle || style == kToggleButtonStyle;
}

Presentation CurrentPresentation() { return M().presentation; }

unsigned model::ModelGeneration() { return M().generation; }

} // namespace orrery::rt
