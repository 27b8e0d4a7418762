// elements/parts.h — what an element of each kind carries besides its header:
// its embedded module variables, its value callbacks and the bitmaps it draws.
//
// The one place that says which fields each of the seven kinds has. Everything
// that walks elements generically (the host's runtime and catalogue, the
// benchmarks, the fuzzer, the tests over the whole registry) reads them through
// element_parts(), so a field is named here once.
//
//   kind            variables                 callbacks (slot order)       bitmaps
//   static image    -                         -                            id
//   needle          var                       callback                     id
//   string          vars[0..2]                callback (writes the text)   -
//   slider          x_var, y_var              x_callback, y_callback       id
//   icon            var                       callback                     id .. id + frames - 1
//   moving image    x_var, y_var              x_callback, y_callback       id, mask id + 1
//   sprite          x_var, y_var, rotation_var x, y, rotation callbacks    id, mask id + 1
//
// On every kind but the string, axis k is driven by callbacks[k], or by vars[k]
// when that callback is null. The string's callback writes the element's text
// and its three variables are read by the callback alone.
//
// Header only, for the host, the tools and the tests; the module never includes it.
#pragma once

#include <vector>

#include "elements/records.h"

namespace wex {

struct ElementParts {
    static constexpr int kMax = 3;
    // The embedded variables, in record order (token 0 included).
    ModuleVar* vars[kMax] = {};
    int var_count = 0;
    // The callback fields, in slot order, null callbacks included: pointers to
    // the fields, so that a caller reads them afresh or wraps one in place.
    ValueCallback* callbacks[kMax] = {};
    int callback_count = 0;
    // The bitmap ids drawn: first_bitmap .. first_bitmap + bitmap_count - 1
    // (a mask or the icon's frames included); none for a string.
    int32_t first_bitmap = 0;
    int bitmap_count = 0;
    // False for a kind this module does not use: such an element has no parts.
    bool known = true;
};

inline ElementParts element_parts(ElementHeader* e) {
    ElementParts p;
    auto var = [&p](ModuleVar& v) { p.vars[p.var_count++] = &v; };
    auto call = [&p](ValueCallback& c) { p.callbacks[p.callback_count++] = &c; };
    // Sliders, moving images and sprites: x, then y.
    auto two_axes = [&](auto* r) {
        var(r->x_var);
        var(r->y_var);
        call(r->x_callback);
        call(r->y_callback);
    };
    p.first_bitmap = e->bitmap_id;
    p.bitmap_count = 1;
    switch (e->kind) {
        case kStaticImage: break;
        case kNeedle: {
            auto* n = reinterpret_cast<Needle*>(e);
            var(n->var);
            call(n->callback);
            break;
        }
        case kString: {
            auto* s = reinterpret_cast<StringElement*>(e);
            for (ModuleVar& v : s->vars) var(v);
            call(s->callback);
            p.bitmap_count = 0;
            break;
        }
        case kSlider: two_axes(reinterpret_cast<Slider*>(e)); break;
        case kIcon: {
            auto* ic = reinterpret_cast<Icon*>(e);
            var(ic->var);
            call(ic->callback);
            p.bitmap_count = ic->frame_count > 0 ? ic->frame_count : 0;
            break;
        }
        case kMovingImage:
            two_axes(reinterpret_cast<MovingImage*>(e));
            p.bitmap_count = 2;
            break;
        case kSprite: {
            auto* s = reinterpret_cast<Sprite*>(e);
            two_axes(s);
            var(s->rotation_var);
            call(s->rotation_callback);
            p.bitmap_count = 2;
            break;
        }
        default:
            p.known = false;
            p.bitmap_count = 0;
            break;
    }
    return p;
}

// The module variables embedded in an element (tokens 0 included), by kind.
inline std::vector<ModuleVar*> embedded_vars(ElementHeader* e) {
    const ElementParts p = element_parts(e);
    return {p.vars, p.vars + p.var_count};
}

}  // namespace wex
