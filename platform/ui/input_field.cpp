/*
 * Edits a single line of UTF-8 text with a caret held as a byte offset. Insertions are filtered by
 * InsertFiltered on a copy of the text, and Commit then stores the copy with its caret and reports
 * a change. Deletions skip the filter but also end in Commit. Which field has the focus is kept by
 * UiSystem, so one field has to end its edit before another starts.
 */
#include "platform/ui/input_field.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/utf8.h"

namespace ts {

bool InputField::isFocused() const {
    return system().focusedField() == this;
}

bool InputField::Accepts(char32_t cp, const std::string& text, size_t caret) const {
    // Single line: control characters (newlines, tabs, escapes) never go in.
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return false;
    bool digit = cp >= '0' && cp <= '9';
    switch (contentType) {
        case ContentType::Standard:
            return true;
        case ContentType::Alphanumeric:
            return digit || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
        case ContentType::IntegerNumber:
        case ContentType::DecimalNumber:
            // Nothing goes in front of a leading minus sign.
            if (caret == 0 && !text.empty() && text[0] == '-') return false;
            // A minus sign is accepted at the very start alone, so with the caret moved there "12"
            // can become "-12".
            if (digit) return true;
            if (cp == '-') return caret == 0;
            if (cp == '.' && contentType == ContentType::DecimalNumber)
                return text.find('.') == std::string::npos;
            return false;
    }
    return false;
}

void InputField::InsertFiltered(std::string& text, size_t& caret, std::string_view utf8) const {
    size_t replaced = 0;
    std::string clean = Utf8Sanitize(utf8, &replaced);
    if (replaced > 0)
        Log::Warn(Str("input field '", gameObject().name(), "': ", replaced,
                      " byte(s) of the text were not UTF-8 and read as U+FFFD"));
    size_t count = characterLimit > 0 ? Utf8CodePointCount(text) : 0;
    std::string encoded;
    for (size_t pos = 0; pos < clean.size();) {
        Utf8Char c = Utf8DecodeAt(clean, pos);
        pos += c.length;
        // Refused characters do not use up the limit. With a limit of 3, integer content and "12"
        // present, typing "a34" skips the a, inserts 3 and stops before 4.
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        // Tests against the text as it grows, so decimal input "1.2.3" loses its second point and
        // becomes "1.23".
        if (!Accepts(c.codePoint, text, caret)) continue;
        encoded.clear();
        Utf8Append(encoded, c.codePoint);
        text.insert(caret, encoded);
        caret += encoded.size();
        ++count;
    }
}

void InputField::Commit(std::string text, size_t caret, bool notify) {
    // Text and caret are both stored before the event fires, so a handler reading the field sees
    // the new state.
    bool changed = text != text_;
    text_ = std::move(text);
    caret_ = caret;
    if (notify && changed) onValueChanged.Invoke(text_);
}

void InputField::Replace(std::string_view utf8, bool notify) {
    std::string text;
    size_t caret = 0;
    // Filters from an empty text, so the old content neither counts towards the limit nor blocks a
    // decimal point, and the caret ends up after the last character.
    InsertFiltered(text, caret, utf8);
    Commit(std::move(text), caret, notify);
}

bool InputField::SetText(std::string_view utf8) {
    if (!Interactable()) return false;
    Replace(utf8, true);
    return true;
}

void InputField::AssignText(std::string_view utf8) {
    Replace(utf8, true);
}

void InputField::SetTextWithoutNotify(std::string_view utf8) {
    Replace(utf8, false);
}

bool InputField::SubmitText() {
    if (!Interactable()) return false;
    // The focus is released before onEndEdit, so a handler that focuses another field does not
    // submit this one a second time.
    if (isFocused()) system().SetFocusedField(nullptr);
    onEndEdit.Invoke(text_);
    return true;
}

bool InputField::Focus() {
    if (!Interactable()) return false;
    UiSystem& ui = system();
    // Focusing the field already being edited leaves its caret where it is.
    if (ui.focusedField() == this) return true;
    if (InputField* other = ui.focusedField()) other->SubmitText();
    // The edit that just ended may have hidden or locked this field.
    if (!Interactable()) return false;
    caret_ = text_.size();
    ui.SetFocusedField(this);
    return true;
}

bool InputField::Type(std::string_view utf8) {
    if (!Interactable()) return false;
    std::string text = text_;
    size_t caret = std::min(caret_, text.size());
    InsertFiltered(text, caret, utf8);
    Commit(std::move(text), caret, true);
    return true;
}

bool InputField::Backspace() {
    if (!Interactable()) return false;
    // True with nothing to remove: the result tells whether the field took the key, not whether
    // the text changed.
    if (caret_ == 0) return true;
    // Steps back a whole code point: after a two-byte "é" the caret goes from 2 to 0 and both
    // bytes are erased.
    size_t start = Utf8PreviousBoundary(text_, caret_);
    std::string text = text_;
    text.erase(start, caret_ - start);
    Commit(std::move(text), start, true);
    return true;
}

bool InputField::DeleteForward() {
    if (!Interactable()) return false;
    if (caret_ >= text_.size()) return true;
    size_t end = Utf8NextBoundary(text_, caret_);
    std::string text = text_;
    text.erase(caret_, end - caret_);
    Commit(std::move(text), caret_, true);
    return true;
}

void InputField::MoveCaret(int code_points) {
    // The sign of the argument picks which of the two loops runs; each stops at its end of the
    // text, so a large count is harmless.
    for (; code_points > 0 && caret_ < text_.size(); --code_points) caret_ = Utf8NextBoundary(text_, caret_);
    for (; code_points < 0 && caret_ > 0; ++code_points) caret_ = Utf8PreviousBoundary(text_, caret_);
}

}  // namespace ts
