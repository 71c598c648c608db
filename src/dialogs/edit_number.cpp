#include "dialogs/edit_number.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/entry_field.h"
#include "foundation/keyboard.h"
#include "foundation/ui.h"

namespace tabry {

namespace {

// Beyond this a double no longer holds every whole number; no field is that wide.
constexpr double LargestShown = 1e15;

// The value truncated toward zero as sign and digits, with zero as no digits at all.
// Nothing when it is not a finite number or does not fit `width` cells.
std::optional<std::string> NumberText(double value, int width) {
    if (!std::isfinite(value) || std::fabs(value) >= LargestShown) return std::nullopt;
    const auto magnitude = static_cast<long long>(std::fabs(std::trunc(value)));
    std::string text = magnitude == 0 ? std::string() : std::to_string(magnitude);
    if (value < 0) text.insert(0, 1, '-');
    if (static_cast<int>(text.size()) > width) return std::nullopt;
    return text;
}

// The number a display text holds: leading spaces, an optional minus sign and the digits
// after it; reading stops at the first character that cannot continue it. No digits give 0.
double ReadNumber(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    const bool negative = text[i] == '-';
    if (negative) ++i;
    double number = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        number = number * 10 + (text[i] - '0');
    return negative && number != 0 ? -number : number;
}

// One call of the field. Cell p (1-based) shows display_[p - 1]; p_ = width + 1 ends it.
class NumberField {
  public:
    NumberField(Ui& ui, const EntryField& field, double& value)
        : ui_(ui), place_(field), value_(value), width_(field.width) {}

    EntryResult Run() {
        if (width_ < 1 || !Begin(value_)) {
            CloseField(ui_);
            return EntryResult::Forward;
        }
        while (!done_ && p_ <= width_) {
            ShowCursor();
            Act(ReadKey(ui_, [this] { ShowCursor(); }));
            ui_.screen.Locate(field_.row, field_.Column(p_));
        }
        value_ = ReadNumber(display_);
        CloseField(ui_);
        return result_;
    }

  private:
    // Start of the field, and Alt-C with the value 0. False when the value does not fit.
    bool Begin(double value) {
        const auto text = NumberText(value, width_);
        if (!text) return false;
        display_ = std::string(static_cast<std::size_t>(width_) - text->size(), ' ') + *text;
        field_ = OpenField(ui_, place_);
        result_ = EntryResult::Forward;
        fromRight_ = std::fabs(value) < 1;
        const int digits = static_cast<int>(text->size()) - (value < 0 ? 1 : 0);
        p_ = fromRight_ ? width_ : width_ - digits + 1;
        ShowFieldText(ui_, field_, 1, display_);
        return true;
    }

    void Act(const Key& key) {
        if (const auto leaving = LeavingKey(key)) {
            Finish(*leaving);
        } else if (key.kind == Key::Kind::Extended) {
            ActExtended(key.code);
        } else if (key.kind == Key::Kind::Char) {
            ActChar(key.code);
        }
    }

    void ActExtended(std::uint8_t code) {
        switch (code) {
            case scan::Left:
                MoveLeft();
                break;
            case scan::Right:
                fromRight_ = false;
                ++p_;
                break;
            case scan::Del:
                Blank();
                break;
            case scan::AltC:
                ui_.screen.Locate(field_.row, field_.col);
                Begin(0);
                break;
            default:
                break;
        }
    }

    void ActChar(std::uint8_t code) {
        switch (code) {
            case keys::Backspace:
                MoveLeft();
                break;
            case ' ':
                Blank();
                break;
            case '-':
                if (p_ == 1 || (display_.find('-') == std::string::npos && CellBeforeIsBlank()))
                    Type('-');
                break;
            default:
                if (code >= '0' && code <= '9') Type(static_cast<char>(code));
                break;
        }
    }

    // Left and Backspace only move: never onto a blank cell's left, never past the first cell.
    void MoveLeft() {
        fromRight_ = false;
        if (Cell(p_) == ' ') return;
        if (p_ > 1) --p_;
    }

    // Space and Del: blanks are made only at the left edge of the number.
    void Blank() {
        if (p_ != 1 && !CellBeforeIsBlank()) return;
        SetCell(p_, ' ');
        ++p_;
    }

    void Type(char c) {
        if (!fromRight_) {
            SetCell(p_, c);
            ++p_;
            return;
        }
        display_ = display_.substr(1) + c;
        ShowFieldText(ui_, field_, 1, display_);
        if (Cell(1) == ' ') return;
        fromRight_ = false;  // full
        p_ = width_ + 1;
    }

    char Cell(int p) const { return display_[static_cast<std::size_t>(p - 1)]; }
    bool CellBeforeIsBlank() const { return Cell(p_ - 1) == ' '; }
    void SetCell(int p, char c) {
        display_[static_cast<std::size_t>(p - 1)] = c;
        ShowFieldText(ui_, field_, p, std::string(1, c));
    }

    void Finish(EntryResult result) {
        result_ = result;
        done_ = true;
    }

    void ShowCursor() { ShowFieldCursor(ui_, field_, p_, CursorShape::Normal); }

    Ui& ui_;
    const EntryField place_;  // as the caller gave it
    double& value_;
    const int width_;
    EntryField field_;
    std::string display_;
    int p_ = 1;
    bool fromRight_ = false;
    bool done_ = false;
    EntryResult result_ = EntryResult::Forward;
};

}  // namespace

EntryResult EditNumber(Ui& ui, const EntryField& field, double& value) {
    return NumberField(ui, field, value).Run();
}

}  // namespace tabry
