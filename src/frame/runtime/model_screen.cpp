// SPDX-License-Identifier: MIT
// The headless model: the mouse, monitors, fonts and text measurement.
#include "frame/runtime/model_internal.h"

namespace orrery::rt {

using namespace detail;

// The model has no pointer of its own: it stands at the origin, no button down.
MouseState model::GetGlobalMouseState() { return MouseState(); }

std::vector<Monitor> model::Monitors() {
    auto &m = M();
    if (m.presentation == Presentation::kPerson) {
        std::vector<Monitor> real;
        if (SystemMonitors(&real) && !real.empty())
            m.monitors = std::move(real);
    }
    return m.monitors;
}

int PrimaryMonitor() {
    const auto &monitors = Monitors();
    // The first entry counts as the primary; 0 means there is no monitor.
    return monitors.empty() ? 0 : monitors.front().id;
}

TextSize MeasureText(const Font &font, const std::string &text) {
    TextSize size;
    return MeasuredByTest(font, text, &size) ? size : DefaultMeasure(font, text);
}

int model::CreateMetaFont(const char *name, const char *typeface, int pointSize, int bold, int italic, int underline,
                   int strikeout) {
    if (!name || !typeface)
        return kNullPointer;
    // Registering a name again replaces its font.
    M().metaFonts[name] = Font{typeface, pointSize, bold, italic, underline, strikeout};
    return kOk;
}

int model::GetTextDisplaySize(const char *text, const char *metaFont, int *height, int *width) {
    if (!text || !metaFont)
        return kNullPointer;
    auto &fonts = M().metaFonts;
    auto it = fonts.find(metaFont);
    if (it == fonts.end())
        return kInvalidFont;
    TextSize size = MeasureText(it->second, text);
    *height = size.height;
    *width = size.width;
    return kOk;
}

} // namespace orrery::rt
