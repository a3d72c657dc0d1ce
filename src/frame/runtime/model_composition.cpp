// SPDX-License-Identifier: MIT
// The headless model: the input method's composition window.
#include "frame/runtime/model_internal.h"

namespace orrery::rt {

using namespace detail;

// Contexts are made on first request: a window already seen gets the same number back, and a new
// one only if some panel holds it as kAttrSystemWindow. The result 0 means there is no such
// window.
int model::ImmGetContext(int window) {
    auto &m = M();
    auto known = m.inputContexts.find(window);
    if (known != m.inputContexts.end())
        return known->second;
    for (auto &[h, p] : m.panels) {
        auto it = p.attrs.find(kAttrSystemWindow);
        if (it != p.attrs.end() && AsInt(it->second) == window) {
            // Numbering starts at 1, which keeps 0 free for "none"; with two windows known, the
            // next context is 3.
            int context = static_cast<int>(m.inputContexts.size()) + 1;
            m.inputContexts[window] = context;
            m.compositionForms[context] = CompositionForm();
            return context;
        }
    }
    return 0;
}

int model::ImmGetCompositionWindow(int context, CompositionForm *form) {
    auto &forms = M().compositionForms;
    auto it = forms.find(context);
    if (it == forms.end() || !form)
        return 0;
    *form = it->second;
    return 1;
}

int model::ImmSetCompositionWindow(int context, const CompositionForm &form) {
    auto &m = M();
    auto it = m.compositionForms.find(context);
    if (it == m.compositionForms.end())
        return 0;
    it->second = form;
    // The map runs from window to context, so the window is found by searching backwards; it stays
    // 0 if none matches.
    int window = 0;
    for (auto &[w, ctx] : m.inputContexts)
        if (ctx == context)
            window = w;
    // Each successful call adds an entry, even for an unchanged form, so the log keeps the order
    // of the calls.
    m.placements.push_back(CompositionPlacement{window, context, form});
    return 1;
}

const std::vector<CompositionPlacement> &CompositionPlacements() { return M().placements; }

} // namespace orrery::rt
