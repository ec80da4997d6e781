/*
 * Turns draw items and immediate-mode commands into ImGui draw-list calls. PaintWidget switches on
 * a widget's kind and hands it to a painter of its own, PaintCommand does the same for
 * immediate-mode commands, and both bring their strings to PaintText, which shares its line
 * breaking with MeasureText. A widget's colour goes through Tinted for its state, then WithAlpha
 * for the item's fade, and Col packs it into bytes at the end. The theme, the font picker and the
 * texture lookup are shared by the painting methods, which are const and change none of them.
 */
#include "platform/backend/imgui/ui_painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "platform/backend/imgui/fill_geometry.h"
#include "platform/backend/imgui/ui_fonts.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/utf8.h"

namespace ts {
namespace {

// Where a turned picture turns about: the centre of the highest object above it (up to its canvas)
// that is turned itself, so a wheel's spoke and mark turn with the wheel rather than in place.
glm::vec2 TurnPivot(const Image& image, const PixelRect& own) {
    glm::vec2 pivot = own.center();
    for (const Transform* t = &image.transform(); t; t = t->parent()) {
        // Tested before the angle, so a turn of the canvas itself doesn't count.
        if (t->gameObject().GetComponent<Canvas>()) break;
        // There is no break on a match: a later, higher one overwrites it, which is how the
        // topmost turned object wins.
        if (std::abs(t->localEulerAngles().z) > 0.01f) pivot = UiRect::ScreenRectOf(t->gameObject()).center();
    }
    return pivot;
}
// Packs 0..1 channels into bytes, rounding to nearest: 0.5 gives 128. NaN and infinities become 0
// first, since clamp lets a NaN through and converting that to an integer is undefined.
ImU32 Col(glm::vec4 c) {
    auto byte = [](float v) {
        return static_cast<ImU32>(std::clamp(std::isfinite(v) ? v : 0.f, 0.f, 1.f) * 255.f + 0.5f);
    };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}
ImVec2 V(glm::vec2 p) {
    return {p.x, p.y};
}
ImVec2 V(float x, float y) {
    return {x, y};
}
glm::vec4 WithAlpha(glm::vec4 c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}
// Moves each channel the share t of its way to white: 0.10 with t = 0.18 becomes 0.262. Here 0
// means no change, whereas for Darken it is 1.
glm::vec4 Lighten(glm::vec4 c, float t) {
    return {c.r + (1.f - c.r) * t, c.g + (1.f - c.g) * t, c.b + (1.f - c.b) * t, c.a};
}
// A factor, not an amount: a smaller f is darker, and alpha is kept.
glm::vec4 Darken(glm::vec4 c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// The widget that answers clicks on this object, whose state tints the object's own image.
const Widget* SelectableOn(const GameObject& object) {
    // The first match in component order wins. Null marks a plain picture, which Tinted leaves
    // untouched.
    for (const auto& c : object.components())
        if (auto* w = dynamic_cast<const Widget*>(c.get()); w && w->selectable() && w->enabled()) return w;
    return nullptr;
}
// A disabled Image counts as none, so buttons, drop-downs and input fields then draw their own
// background.
bool HasImage(const GameObject& object) {
    const Image* image = object.GetComponent<Image>();
    return image && image->enabled();
}
float ScaleOf(const UiDrawItem& item) {
    return item.canvas ? item.canvas->scaleFactor() : 1.f;
}
// Six canvas units, but at most 30% of the shorter side: a 100 × 10 rect at scale 1 gets 3, not 6.
float Rounding(const PixelRect& r, float scale) {
    return std::min(6.f * scale, 0.3f * std::min(r.width, r.height));
}

// Measures the range b..e as a single line: FLT_MAX and a wrap width of 0 switch off both limits.
float TextWidth(const ImFont* font, float size, const char* b, const char* e) {
    return font->CalcTextSizeA(size, FLT_MAX, 0.f, b, e).x;
}

void Triangle(ImDrawList& list, glm::vec2 centre, float half, bool up, ImU32 col) {
    // Screen y grows downward, so s = 1 puts the tip below the base. With half = 10 the base lies
    // 5 px above the centre and the tip 6 px below it.
    float s = up ? -1.f : 1.f;
    list.AddTriangleFilled(V(centre.x - half, centre.y - s * half * 0.5f),
                           V(centre.x + half, centre.y - s * half * 0.5f),
                           V(centre.x, centre.y + s * half * 0.6f), col);
}
}  // namespace

// The order of the tests is the order of precedence: disabled beats pressed, and pressed beats
// hovered or focused. A disabled widget is both darkened and made more transparent.
glm::vec4 UiPainter::Tinted(glm::vec4 c, const Widget* selectable, const UiPaintState& state) const {
    if (!selectable) return c;
    if (!selectable->Interactable()) return WithAlpha(Darken(c, 0.85f), theme.disabledDim);
    bool hovered = state.hovered == selectable;
    // A press shows while the pointer is still over the widget. Dragged off, the widget goes back
    // to its plain colour, or the lightened one if it has focus.
    if (hovered && state.pressed == selectable) return Darken(c, theme.pressedDarken);
    if (hovered || state.navigationFocus == selectable || state.openDropdown == selectable ||
        state.focusedField == selectable)
        return Lighten(c, theme.hoverLighten);
    return c;
}

void UiPainter::PaintWidget(ImDrawList& list, const UiDrawItem& item, const UiPaintState& state) const {
    if (item.alpha <= 0.f || !item.widget) return;
    const Widget& w = *item.widget;
    // The casts below are unchecked, so kind() must agree with the object's real class.
    switch (w.kind()) {
        case WidgetKind::Image:
            PaintImage(list, item, state);
            break;
        case WidgetKind::Text: {
            const auto& text = static_cast<const Text&>(w);
            // The font size is in canvas units; the scale turns it into the screen pixels
            // PaintText expects. Wrapping is left on, so the text breaks at the item's width.
            PaintText(list, text.text, item.rect, text.fontSize * ScaleOf(item), text.alignment,
                      WithAlpha(text.color, item.alpha), text.bold);
            break;
        }
        case WidgetKind::Button:
            PaintButtonFallback(list, item, state);
            break;
        case WidgetKind::Slider:
            PaintSlider(list, static_cast<const Slider&>(w), item, state);
            break;
        case WidgetKind::Toggle:
            PaintToggle(list, static_cast<const Toggle&>(w), item, state);
            break;
        case WidgetKind::Dropdown:
            PaintDropdown(list, static_cast<const Dropdown&>(w), item, state);
            break;
        case WidgetKind::InputField:
            PaintInputField(list, static_cast<const InputField&>(w), item, state);
            break;
    }
}

// Tries the shapes from the most special to the plainest: a partial radial fan, a turned quad, an
// upright textured quad, a plain rectangle, and last the raised button look. Each branch returns,
// so their order decides which one an image gets.
void UiPainter::PaintImage(ImDrawList& list, const UiDrawItem& item, const UiPaintState& state) const {
    const auto& image = static_cast<const Image&>(*item.widget);
    const Widget* selectable = SelectableOn(image.gameObject());
    glm::vec4 c = WithAlpha(Tinted(image.color, selectable, state), item.alpha);
    if (c.a <= 0.f) return;
    const PixelRect& r = item.rect;
    const ImU32 col = Col(c);
    // An unset lookup is tested first because calling an empty std::function throws. Either way
    // the null id leads to the untextured branches.
    const TextureRef ref = image.sprite.empty() || !lookup_ ? TextureRef{} : lookup_(image.sprite);
    const ImTextureID texture = ref.id;
    // Lets the code below count v from the picture's top; the flip is applied here, at the last
    // moment.
    auto uv = [&ref](float u, float v) { return V(u, ref.flipV ? 1.f - v : v); };
    const float amount = image.fillMethod == FillMethod::None ? 1.f : image.fillAmount();

    // A full radial fill needs no fan and goes on to the quad code below.
    if (image.fillMethod == FillMethod::Radial && amount < 1.f) {
        std::vector<glm::vec2> fan = RadialFillFan(r, amount);
        // Stands before the divisions by width and height, and before PushTextureID, so an early
        // return leaves no texture pushed.
        if (fan.size() < 3 || r.width <= 0.f || r.height <= 0.f) return;
        if (texture) list.PushTextureID(texture);
        // Without a texture of its own the fan samples the white pixel of ImGui's font atlas,
        // which leaves the vertex colour as it is.
        const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
        // The triangles share the fan's first point, so n points make n - 2 of them: 5 points give
        // 3 triangles and 9 indices.
        const int triangles = static_cast<int>(fan.size()) - 2;
        // Reserving may start a new vertex run, so the base index is read after it.
        list.PrimReserve(triangles * 3, static_cast<int>(fan.size()));
        // Kept in a variable because PrimWriteVtx moves the current index on with each vertex.
        const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
        // Texture coordinates come from a point's place in the whole rect, so the picture is cut
        // by the fan, not squeezed into it: a point 50 px into a 200 px width has u = 0.25.
        for (glm::vec2 p : fan)
            list.PrimWriteVtx(V(p), texture ? uv((p.x - r.x) / r.width, (p.y - r.y) / r.height) : white, col);
        for (int i = 1; i <= triangles; ++i) {
            list.PrimWriteIdx(base);
            list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
            list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
        }
        if (texture) list.PopTextureID();
        return;
    }
    FilledQuad q = LinearFill(r, image.fillMethod, amount);
    if (q.rect.width <= 0.f || q.rect.height <= 0.f) return;
    // A turned picture (a compass needle, a guide arrow) is drawn turned about its rect's centre.
    if (const float turn = image.transform().eulerAngles().z; !selectable && std::abs(turn) > 0.01f) {
        // The pivot is taken from the full rect r, not the filled part, so it stays put as the
        // fill amount changes. An image with an enabled selectable on its object doesn't come here
        // and is drawn upright.
        const auto p = RotatedCorners(q.rect, TurnPivot(image, r), turn);
        // The texture coordinates follow the corners' order: top left, top right, bottom right,
        // bottom left. The two must stay in step or the picture is twisted.
        if (texture)
            list.AddImageQuad(texture, V(p[0]), V(p[1]), V(p[2]), V(p[3]), uv(q.uvMin.x, q.uvMin.y),
                              uv(q.uvMax.x, q.uvMin.y), uv(q.uvMax.x, q.uvMax.y), uv(q.uvMin.x, q.uvMax.y),
                              col);
        else
            list.AddQuadFilled(V(p[0]), V(p[1]), V(p[2]), V(p[3]), col);
        return;
    }
    // A textured button ends here too and shows its state through the tint alone.
    if (texture) {
        list.AddImage(texture, V(q.rect.min()), V(q.rect.max()), uv(q.uvMin.x, q.uvMin.y),
                      uv(q.uvMax.x, q.uvMax.y), col);
        return;
    }
    if (!selectable || image.fillMethod != FillMethod::None) {
        // Panels and bars stay square so they tile.
        list.AddRectFilled(V(q.rect.min()), V(q.rect.max()), col);
        return;
    }
    // Buttons get soft corners, a darker lip below and a sheen along the top, so they read as
    // something to press; the lip sinks away while pressed.
    const float scale = ScaleOf(item);
    const float rounding = Rounding(r, scale);
    // The same pair of conditions as in Tinted, so on an interactable button the darker colour and
    // the sunken shape appear together.
    const bool pressed = state.pressed == selectable && state.hovered == selectable;
    // At scale 1 the lip is 4 px and a press moves the face down 2 px; at scale 0.25 the lower
    // limits hold them at 2 and 1 px so they still show.
    const float lip = pressed ? 0.f : std::max(2.f, 4.f * scale);
    const float sink = pressed ? std::max(1.f, 2.f * scale) : 0.f;
    // Drawn first and shifted down, so the face drawn next covers all of it but a strip that hangs
    // below the item's rect.
    if (lip > 0.f)
        list.AddRectFilled(V(r.x, r.y + lip), V(r.xMax(), r.yMax() + lip), Col(Darken(c, 0.55f)), rounding);
    list.AddRectFilled(V(r.x, r.y + sink), V(r.xMax(), r.yMax() + sink), col, rounding);
    // Pulls both ends of the sheen in from the rounded corners.
    const float inset = rounding * 0.6f;
    list.AddLine(V(r.x + inset, r.y + sink + 1.f), V(r.xMax() - inset, r.y + sink + 1.f),
                 Col({1.f, 1.f, 1.f, 0.28f * c.a}), std::max(1.f, scale));
}

void UiPainter::PaintButtonFallback(ImDrawList& list, const UiDrawItem& item,
                                    const UiPaintState& state) const {
    // A button with an image of its own is drawn by that image.
    if (HasImage(item.widget->gameObject())) return;
    const PixelRect& r = item.rect;
    // Tint first, fade second, and the two multiply: with the default theme a disabled button in
    // an item of alpha 0.5 ends up at 0.25.
    glm::vec4 c = WithAlpha(Tinted(Lighten(theme.track, 0.08f), item.widget, state), item.alpha);
    float rounding = Rounding(r, ScaleOf(item));
    list.AddRectFilled(V(r.min()), V(r.max()), Col(c), rounding);
    list.AddRect(V(r.min()), V(r.max()), Col(WithAlpha(theme.fieldBorder, item.alpha)), rounding);
}

void UiPainter::PaintSlider(ImDrawList& list, const Slider& slider, const UiDrawItem& item,
                            const UiPaintState& state) const {
    const PixelRect& r = item.rect;
    // Carries the disabled dimming for the track, the fill and the ring. The knob takes item.alpha
    // instead, because Tinted has already dimmed it; using this value there would dim it twice.
    const float a = item.alpha * (slider.Interactable() ? 1.f : theme.disabledDim);
    const bool horizontal =
        slider.direction == SliderDirection::LeftToRight || slider.direction == SliderDirection::RightToLeft;
    const float t = std::clamp(slider.normalizedValue(), 0.f, 1.f);
    // Thickness and radius follow the side across the direction of travel, so a longer slider
    // doesn't get a fatter track: 40 px across gives a track of 12.
    const float cross = horizontal ? r.height : r.width;
    const float thickness = std::max(2.f, cross * 0.3f);
    const float radius = std::max(3.f, cross * Slider::kHandleShare * 0.5f);
    const glm::vec2 c = r.center();

    PixelRect track = horizontal ? PixelRect{r.x, c.y - thickness * 0.5f, r.width, thickness}
                                 : PixelRect{c.x - thickness * 0.5f, r.y, thickness, r.height};
    // The handle travels where a press sets the value (Slider::Travel), so it never hangs off the rect.
    const glm::vec2 travel = Slider::Travel(r, slider.direction);
    // travel.x is the handle's place at t = 0 and travel.y the one at t = 1, so the first may be
    // the larger: 190 to 10 at t = 0.25 gives 145.
    const float at = travel.x + (travel.y - travel.x) * t;
    glm::vec2 handle = c;
    PixelRect fill = track;
    switch (slider.direction) {
        case SliderDirection::LeftToRight:
            handle.x = at;
            fill.width = handle.x - r.x;
            break;
        // The fill hangs from the right edge, so its start has to move with the handle as well as
        // its width.
        case SliderDirection::RightToLeft:
            handle.x = at;
            fill.x = handle.x;
            fill.width = r.xMax() - handle.x;
            break;
        // Screen y grows downward, so a fill that rises from the bottom starts at the handle and
        // reaches down to yMax.
        case SliderDirection::BottomToTop:
            handle.y = at;
            fill.y = handle.y;
            fill.height = r.yMax() - handle.y;
            break;
        case SliderDirection::TopToBottom:
            handle.y = at;
            fill.height = handle.y - r.y;
            break;
    }
    const float round = thickness * 0.5f;
    list.AddRectFilled(V(track.min()), V(track.max()), Col(WithAlpha(theme.track, a)), round);
    // A fillColor with zero alpha stands for the theme's accent, so it can't be used to hide the
    // fill.
    if (fill.width > 0.f && fill.height > 0.f)
        list.AddRectFilled(V(fill.min()), V(fill.max()),
                           Col(WithAlpha(slider.fillColor.a > 0.f ? slider.fillColor : theme.accent, a)),
                           round);
    glm::vec4 knob = WithAlpha(Tinted(theme.handle, &slider, state), item.alpha);
    // The shadow goes under the knob, a little lower, and takes its strength from the knob's
    // alpha, so it fades along with a disabled one.
    list.AddCircleFilled(V(handle.x, handle.y + radius * 0.08f), radius,
                         Col({0.f, 0.f, 0.f, 0.35f * knob.a}));
    list.AddCircleFilled(V(handle), radius, Col(knob));
    // Zero segments lets ImGui choose the count from the radius.
    list.AddCircle(V(handle), radius, Col(WithAlpha(theme.accent, a)), 0, std::max(1.f, radius * 0.12f));
}

void UiPainter::PaintToggle(ImDrawList& list, const Toggle& toggle, const UiDrawItem& item,
                            const UiPaintState& state) const {
    const PixelRect& r = item.rect;
    // The box takes 80% of the shorter side, sits at the left and is centred vertically: a 200 ×
    // 40 rect gives a 32 px box, 4 px in from the left and the top.
    const float side = std::min(r.width, r.height) * 0.8f;
    if (side <= 0.f) return;
    const float inset = (std::min(r.width, r.height) - side) * 0.5f;
    PixelRect box{r.x + inset, r.y + (r.height - side) * 0.5f, side, side};
    const float a = item.alpha;
    const float rounding = side * 0.18f;
    list.AddRectFilled(V(box.min()), V(box.max()), Col(WithAlpha(Tinted(theme.field, &toggle, state), a)),
                       rounding);
    glm::vec4 border = toggle.isOn() ? theme.accent : Lighten(theme.fieldBorder, 0.2f);
    list.AddRect(V(box.min()), V(box.max()), Col(WithAlpha(border, a)), rounding, 0,
                 std::max(1.f, side * 0.07f));
    if (!toggle.isOn()) return;
    // A disabled check mark is darkened, not made transparent, so it stays readable on the box,
    // whose own fill Tinted has faded.
    glm::vec4 check = WithAlpha(toggle.Interactable() ? theme.accent : Darken(theme.accent, 0.7f), a);
    // Shares of the box side, for a short stroke down and a long one up. In a 32 px box the points
    // are about (7, 17), (13, 23) and (25, 10).
    ImVec2 points[] = {V(box.x + side * 0.22f, box.y + side * 0.52f),
                       V(box.x + side * 0.42f, box.y + side * 0.72f),
                       V(box.x + side * 0.78f, box.y + side * 0.30f)};
    list.AddPolyline(points, 3, Col(check), 0, std::max(1.5f, side * 0.14f));
}

void UiPainter::PaintDropdown(ImDrawList& list, const Dropdown& dropdown, const UiDrawItem& item,
                              const UiPaintState& state) const {
    const PixelRect& r = item.rect;
    const float a = item.alpha;
    const float rounding = Rounding(r, ScaleOf(item));
    // With an enabled Image on the same object the background is left to that image, and this
    // draws the caption and arrow alone.
    if (!HasImage(dropdown.gameObject())) {
        list.AddRectFilled(V(r.min()), V(r.max()), Col(WithAlpha(Tinted(theme.field, &dropdown, state), a)),
                           rounding);
        list.AddRect(V(r.min()), V(r.max()), Col(WithAlpha(theme.fieldBorder, a)), rounding);
    }
    const float pad = std::max(4.f, r.height * 0.25f);
    const float arrow_room = r.height;
    const glm::vec4 text = WithAlpha(theme.text, a * (dropdown.Interactable() ? 1.f : theme.disabledDim));
    // The caption doesn't wrap and may run past its box, so it is cut here. In a 200 × 40 rect the
    // box ends at 160 and the cut is at 176. Passing true also keeps the clip already in force,
    // and it is popped before the arrow, which lies partly beyond the cut.
    list.PushClipRect(V(r.min()), V(r.xMax() - arrow_room * 0.6f, r.yMax()), true);
    PaintText(list, dropdown.captionText(), {r.x + pad, r.y, r.width - pad - arrow_room, r.height},
              r.height * 0.45f, TextAlignment::MiddleLeft, text, false, false);
    list.PopClipRect();
    Triangle(list, {r.xMax() - arrow_room * 0.5f, r.center().y}, r.height * 0.16f, dropdown.expanded(),
             Col(text));
}

void UiPainter::PaintOpenList(ImDrawList& list, const Dropdown& dropdown, float alpha,
                              const UiPaintState& state) const {
    PixelRect area = dropdown.ListRect();
    if (area.width <= 0.f || area.height <= 0.f) return;
    list.AddRectFilled(V(area.x + 2.f, area.y + 4.f), V(area.xMax() + 2.f, area.yMax() + 4.f),
                       Col({0.f, 0.f, 0.f, 0.35f * alpha}), 4.f);
    list.AddRectFilled(V(area.min()), V(area.max()), Col(WithAlpha(theme.list, alpha)), 4.f);
    const int n = static_cast<int>(dropdown.options.size());
    const int chosen = dropdown.value();
    float item_height = 0.f;
    bool hidden_above = false, hidden_below = false;
    for (int i = 0; i < n; ++i) {
        std::optional<PixelRect> ir = dropdown.ItemRect(i);
        // item_height doubles as a flag: it is 0 until the first visible row. With rows 3 to 6 of
        // 10 showing, 0 to 2 set hidden_above and 7 to 9 set hidden_below. This needs the visible
        // rows to be one unbroken run.
        if (!ir) {
            (item_height > 0.f ? hidden_below : hidden_above) = true;
            continue;
        }
        item_height = ir->height;
        // Rows are compared with the pointer directly. The pointer's highlight replaces the
        // fainter one of the chosen row, which can still be told by its bold text and the bar at
        // its left.
        if (ir->Contains(state.pointer))
            list.AddRectFilled(V(ir->min()), V(ir->max()), Col(WithAlpha(theme.accent, 0.45f * alpha)));
        else if (i == chosen)
            list.AddRectFilled(V(ir->min()), V(ir->max()), Col(WithAlpha(theme.accent, 0.2f * alpha)));
        const float pad = std::max(4.f, ir->height * 0.25f);
        list.PushClipRect(V(ir->min()), V(ir->max()), true);
        PaintText(list, dropdown.options[i], {ir->x + pad * 2.f, ir->y, ir->width - pad * 3.f, ir->height},
                  ir->height * 0.45f, TextAlignment::MiddleLeft, WithAlpha(theme.text, alpha), i == chosen,
                  false);
        list.PopClipRect();
        if (i == chosen)
            list.AddRectFilled(V(ir->x, ir->y + ir->height * 0.2f),
                               V(ir->x + pad * 0.5f, ir->yMax() - ir->height * 0.2f),
                               Col(WithAlpha(theme.accent, alpha)));
    }
    // If no row was visible there is no row height to size the arrows by, so the list's own height
    // stands in.
    const float h = item_height > 0.f ? item_height : area.height;
    const ImU32 hint = Col(WithAlpha(theme.placeholder, alpha));
    if (hidden_above) Triangle(list, {area.center().x, area.y + h * 0.15f}, h * 0.12f, true, hint);
    if (hidden_below) Triangle(list, {area.center().x, area.yMax() - h * 0.15f}, h * 0.12f, false, hint);
    // Drawn last so that the row highlights don't cover the border.
    list.AddRect(V(area.min()), V(area.max()), Col(WithAlpha(theme.fieldBorder, alpha)), 4.f);
}

void UiPainter::PaintInputField(ImDrawList& list, const InputField& field, const UiDrawItem& item,
                                const UiPaintState& state) const {
    const PixelRect& r = item.rect;
    const float a = item.alpha * (field.Interactable() ? 1.f : theme.disabledDim);
    const bool focused = state.focusedField == &field;
    const float rounding = Rounding(r, ScaleOf(item));
    if (!HasImage(field.gameObject()))
        list.AddRectFilled(V(r.min()), V(r.max()), Col(WithAlpha(theme.field, a)), rounding);
    // Drawn even when an Image supplies the background, so the focused field can still be told
    // apart.
    list.AddRect(V(r.min()), V(r.max()), Col(WithAlpha(focused ? theme.accent : theme.fieldBorder, a)),
                 rounding, 0, focused ? std::max(2.f, r.height * 0.05f) : 1.f);

    const float pad = std::max(4.f, r.height * 0.22f);
    const float size = std::clamp(r.height * 0.5f, 8.f, 96.f);
    // Must be the same size and weight that PaintText is given below. The caret is placed by
    // widths measured with this font, and would drift from the letters if the two differed.
    ImFont* font = fonts_.Pick(size, false);
    // Returns before the clip rect is pushed, so push and pop stay paired.
    if (!font) return;
    const PixelRect inner{r.x + pad, r.y, std::max(0.f, r.width - 2.f * pad), r.height};
    const std::string text = Utf8Sanitize(field.text());
    // caretPosition() is used as a byte offset and must not exceed the text's length, or substr
    // throws. The part before the caret is sanitised like the whole text, so that it is measured
    // as it is drawn.
    const std::string before_caret =
        Utf8Sanitize(std::string_view(field.text()).substr(0, field.caretPosition()));
    const float caret_x =
        TextWidth(font, size, before_caret.data(), before_caret.data() + before_caret.size());
    // The text slides left so the caret always stays inside the field.
    const float scroll = focused ? std::max(0.f, caret_x - inner.width + 2.f) : 0.f;

    list.PushClipRect(V(inner.min()), V(inner.max()), true);
    // Shifted left by the scroll. With an inner width of 100 and the caret at 130 the scroll is
    // 32, which puts the caret at 98 and leaves 2 px for its bar.
    const PixelRect line{inner.x - scroll, inner.y, inner.width + scroll + 1e4f, inner.height};
    if (text.empty())
        PaintText(list, field.placeholder, line, size, TextAlignment::MiddleLeft,
                  WithAlpha(theme.placeholder, a), false, false);
    else
        PaintText(list, text, line, size, TextAlignment::MiddleLeft, WithAlpha(theme.text, a), false, false);
    // Blinks about twice a second, as desktop carets do.
    if (focused && std::fmod(state.time, 1.06) < 0.53) {
        // Uses the text's own scroll and rounds to a whole pixel as PaintText does, so the bar
        // stays with the letters.
        float x = std::round(inner.x - scroll + caret_x);
        list.AddRectFilled(V(x, r.center().y - size * 0.55f),
                           V(x + std::max(1.f, size * 0.07f), r.center().y + size * 0.55f),
                           Col(WithAlpha(theme.text, a)));
    }
    list.PopClipRect();
}

void UiPainter::PaintFocusOutline(ImDrawList& list, const PixelRect& rect, float scale) const {
    const float grow = 3.f * scale;
    // The corner radius grows with the outline so the two curves stay parallel: at scale 1, a 6 px
    // corner gets a 9 px one around it.
    list.AddRect(V(rect.x - grow, rect.y - grow), V(rect.xMax() + grow, rect.yMax() + grow),
                 Col(theme.focusOutline), Rounding(rect, scale) + grow, 0, std::max(2.f, 3.f * scale));
}

// Each kind draws its background and then shares the text step at the end. Texture returns early,
// so text set on such a command isn't drawn.
void UiPainter::PaintCommand(ImDrawList& list, const GuiCommand& command) const {
    const GuiStyle& style = command.style;
    const PixelRect& r = command.rect;
    switch (command.kind) {
        case GuiCommandKind::Label:
            break;
        case GuiCommandKind::Box:
            list.AddRectFilled(V(r.min()), V(r.max()), Col(style.background), 4.f);
            break;
        case GuiCommandKind::Button: {
            // Held alone is enough to darken, whereas Tinted also asks for the pointer to be over
            // the widget.
            glm::vec4 bg = command.held      ? Darken(style.background, theme.pressedDarken)
                           : command.hovered ? Lighten(style.background, theme.hoverLighten)
                                             : style.background;
            list.AddRectFilled(V(r.min()), V(r.max()), Col(bg), 4.f);
            list.AddRect(V(r.min()), V(r.max()), Col(WithAlpha(theme.fieldBorder, style.background.a)), 4.f);
            break;
        }
        case GuiCommandKind::Texture: {
            const TextureRef ref =
                lookup_ && !command.texture.empty() ? lookup_(command.texture) : TextureRef{};
            if (ref.id)
                list.AddImage(ref.id, V(r.min()), V(r.max()), V(0.f, ref.flipV ? 1.f : 0.f),
                              V(1.f, ref.flipV ? 0.f : 1.f), Col(command.tint));
            return;
        }
    }
    if (!command.text.empty())
        PaintText(list, command.text, r, style.fontSize, style.alignment, style.color, style.bold);
}

// Splits at newlines, then wraps each piece. The lines point into the string's own buffer, so the
// caller must keep it alive and unchanged while using them. There is at least one line: empty text
// gives one empty line, and "a\n" gives two.
void UiPainter::BreakLines(const std::string& text, ImFont* font, float width, float size, bool wrap,
                           std::vector<TextLine>& lines) {
    lines.clear();
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    // ImGui's wrap function takes a scale relative to the font's native size: 30 px text in a 20
    // px font is 1.5.
    const float scale = size / font->FontSize;
    for (const char* s = begin;;) {
        const char* line_end = std::find(s, end, '\n');
        const char* p = s;
        // Runs once even for an empty piece, so a blank line still takes up its height.
        do {
            const char* brk = line_end;
            if (wrap && width > 0.f && p < line_end) {
                // The break has to lie beyond p. The step below sees to that, as the loop would
                // otherwise go round forever on the same spot.
                brk = font->CalcWordWrapPositionA(scale, p, line_end, width);
                // A word wider than the rect still shows, one code point at a time at worst.
                if (brk <= p) brk = begin + Utf8NextBoundary(text, static_cast<size_t>(p - begin));
            }
            // Blanks before a break are cut off so they don't push centred or right-aligned text
            // aside.
            const char* e = brk;
            while (e > p && (e[-1] == ' ' || e[-1] == '\t')) --e;
            lines.push_back({p, e});
            // Blanks after the break are skipped, so a wrapped line doesn't start indented. Those
            // at the start of a piece are kept.
            p = brk;
            while (p < line_end && (*p == ' ' || *p == '\t')) ++p;
        } while (p < line_end);
        if (line_end == end) break;
        s = line_end + 1;
    }
}

// Goes through the same font choice, sanitising and line breaking as PaintText, and has to change
// with it or layouts would reserve the wrong space. Three lines at size 20 measure 60 high.
glm::vec2 UiPainter::MeasureText(std::string_view utf8, float width, float size, bool bold, bool wrap) const {
    // Written as a negated comparison so that a NaN size is turned away too.
    if (utf8.empty() || !(size > 0.5f)) return {0.f, 0.f};
    ImFont* font = fonts_.Pick(size, bold);
    if (!font) return {0.f, 0.f};
    const std::string text = Utf8Sanitize(utf8);
    std::vector<TextLine> lines;
    BreakLines(text, font, width, size, wrap, lines);
    float widest = 0.f;
    for (const TextLine& line : lines) widest = std::max(widest, TextWidth(font, size, line.b, line.e));
    return {widest, size * static_cast<float>(lines.size())};
}

void UiPainter::PaintText(ImDrawList& list, std::string_view utf8, const PixelRect& rect, float size,
                          TextAlignment alignment, glm::vec4 color, bool bold, bool wrap) const {
    if (utf8.empty() || !(size > 0.5f) || !(color.a > 0.f)) return;
    ImFont* font = fonts_.Pick(size, bold);
    if (!font) return;
    // This copy has to outlive the loop below, because the lines point into it.
    const std::string text = Utf8Sanitize(utf8);
    // Kept between calls: drawing text allocates nothing once warmed up.
    thread_local std::vector<TextLine> lines;
    // Clears the kept vector first, so pointers left from an earlier call's string are not read.
    BreakLines(text, font, rect.width, size, wrap, lines);

    // Relies on the alignment values running in rows of three, left to right and top to bottom: 5
    // is row 1, column 2, the middle right.
    const int row = static_cast<int>(alignment) / 3;
    const int column = static_cast<int>(alignment) % 3;
    const float total = size * static_cast<float>(lines.size());
    // A 60 px block centred in a 100 px rect starts 20 px down; a 140 px block starts 20 px above
    // the rect. Nothing is clipped here, so a caller that needs it cut pushes a clip rect first.
    float y = row == 0 ? rect.y : row == 1 ? rect.y + (rect.height - total) * 0.5f : rect.yMax() - total;
    const ImU32 col = Col(color);
    // Large text (titles, prices) gets a soft drop shadow so it stands off any background.
    const bool shadow = size >= 24.f;
    // A twentieth of the size, at least 1 px: text of 40 px drops its shadow by 2.
    const float drop = std::max(1.f, std::round(size * 0.05f));
    const ImU32 shadow_col = Col({0.f, 0.f, 0.f, 0.45f * color.a});
    for (const TextLine& line : lines) {
        float x = rect.x;
        if (column != 0) {
            float w = TextWidth(font, size, line.b, line.e);
            x = column == 1 ? rect.x + (rect.width - w) * 0.5f : rect.xMax() - w;
        }
        // An empty line draws nothing but still moves y on.
        if (line.e > line.b) {
            if (shadow)
                list.AddText(font, size, V(std::round(x), std::round(y) + drop), shadow_col, line.b, line.e);
            // Rounding is done on the way out while y itself keeps its fraction, so the error
            // doesn't add up over many lines.
            list.AddText(font, size, V(std::round(x), std::round(y)), col, line.b, line.e);
        }
        y += size;
    }
}

}  // namespace ts
