#pragma once
// A single-line text entry. A click focuses it; typed text goes in at the caret, Backspace and
// Delete remove one code point, Left/Right/Home/End move the caret, Return ends the edit
// (onEndEdit) and so does a click elsewhere.
//
// Text is UTF-8. characterLimit counts code points, so a limit never cuts a multi-byte character
// in half. Every way of putting text in (typing, SetText, AssignText) applies the same content
// type and limit.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/event.h"
#include "platform/ui/widget.h"

namespace ts {

enum class ContentType {
    Standard,       // anything printable
    IntegerNumber,  // digits, with an optional leading minus sign
    DecimalNumber,  // digits and one decimal point, with an optional leading minus sign
    Alphanumeric,   // ASCII letters and digits
};

class InputField : public Widget {
  public:
    std::string placeholder;  // shown while the text is empty
    int characterLimit = 0;   // in code points; 0: no limit
    ContentType contentType = ContentType::Standard;
    // Fires with the new text whenever it changes (except through the WithoutNotify setter).
    Event<std::string> onValueChanged;
    // Fires with the text when an edit ends: Return, a click elsewhere, or SubmitText.
    Event<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Byte offset into text(), always at a code-point boundary.
    size_t caretPosition() const { return caret_; }
    bool isFocused() const;

    // As the player replacing the whole text. False when not interactable.
    bool SetText(std::string_view utf8);
    // As the player pressing Return: ends the edit and fires onEndEdit. False when not interactable.
    bool SubmitText();
    // Game code showing a text: fires onValueChanged on a change even when not interactable.
    void AssignText(std::string_view utf8);
    void SetTextWithoutNotify(std::string_view utf8);

    // Editing as the player does it; each is false when not interactable.
    // Starts editing with the caret at the end (ends any other field's edit).
    bool Focus();
    // Inserts at the caret what the content type accepts, up to the limit.
    bool Type(std::string_view utf8);
    bool Backspace();
    bool DeleteForward();
    void MoveCaret(int code_points);
    void MoveCaretToStart() { caret_ = 0; }
    void MoveCaretToEnd() { caret_ = text_.size(); }

    WidgetKind kind() const override { return WidgetKind::InputField; }
    bool selectable() const override { return true; }
    std::string Describe() const override { return "text=" + Quoted(text_); }

  private:
    bool Accepts(char32_t code_point, const std::string& text, size_t caret) const;
    void InsertFiltered(std::string& text, size_t& caret, std::string_view utf8) const;
    void Replace(std::string_view utf8, bool notify);
    void Commit(std::string text, size_t caret, bool notify);

    std::string text_;
    size_t caret_ = 0;
};

}  // namespace ts
