#include "dialogs/edit_line.h"

#include <algorithm>

#include "dialogs/entry_field.h"
#include "dialogs/word_moves.h"
#include "foundation/keyboard.h"
#include "foundation/ui.h"

namespace tabry {

namespace {

// One call of the editor. Positions are 1-based: cell p of the field shows work_[p - 1].
// INVARIANT: work_ holds exactly width_ characters and every one after the first length_ is a
// space; p_ runs from 1 to width_ + 1, and width_ + 1 ends the entry.
class LineEditor {
  public:
    LineEditor(Ui& ui, const EntryField& field, std::string& text)
        : ui_(ui), place_(field), text_(text), initial_(text), width_(std::max(field.width, 0)) {
        place_.width = width_;
    }

    EntryResult Run() {
        if (!Restore()) return EntryResult::Forward;
        for (;;) {
            if (insert_ && p_ > length_) insert_ = false;
            if (p_ > width_) break;
            ShowCursor();
            Act(ReadKey(ui_, [this] { ShowCursor(); }));
            ui_.screen.Locate(field_.row, field_.Column(p_));
            if (done_) break;
        }
        insert_ = false;
        text_ = work_.substr(0, static_cast<std::size_t>(length_));
        CloseField(ui_);
        return result_;
    }

  private:
    // Start of the editor, and Alt-R: the colours again and the text passed in.
    bool Restore() {
        field_ = OpenField(ui_, place_);
        work_ = initial_;
        return Begin();
    }

    // The rest of the start, and Alt-C: the work text shown from the first cell. False when it
    // does not fit the field.
    bool Begin() {
        result_ = EntryResult::Forward;
        insert_ = false;
        p_ = 1;
        length_ = static_cast<int>(work_.size());
        if (length_ > width_) return false;
        work_.resize(static_cast<std::size_t>(width_), ' ');
        Show(1, width_);
        return true;
    }

    void Act(const Key& key) {
        if (const auto leaving = LeavingKey(key)) {
            Finish(*leaving);
        } else if (key.kind == Key::Kind::Extended) {
            ActExtended(key.code);
        } else if (key.kind == Key::Kind::Char) {
            if (key.code >= 32) {
                Type(static_cast<char>(key.code));
            } else {
                ActControl(key.code);
            }
        }
    }

    void ActControl(std::uint8_t code) {
        switch (code) {
            case keys::Backspace:
                if (p_ > 1) {
                    --p_;
                    Delete();
                }
                break;
            default:
                break;
        }
    }

    void ActExtended(std::uint8_t code) {
        switch (code) {
            case scan::Left:
                if (p_ == 1) {
                    Finish(EntryResult::Back);
                } else {
                    --p_;
                }
                break;
            case scan::Right:
                ++p_;
                break;
            case scan::Home:
                p_ = 1;
                break;
            case scan::End:
                p_ = length_ + 1;
                break;
            case scan::Ins:
                insert_ = !insert_ && p_ <= length_ && length_ < width_;
                break;
            case scan::Del:
                Delete();
                break;
            case scan::CtrlLeft:
                p_ = WordLeft(work_, p_);
                break;
            case scan::CtrlRight:
                p_ = WordRight(work_, p_, length_);
                break;
            case scan::CtrlEnd:
                ClearToEnd();
                break;
            case scan::AltC:
                work_.clear();
                Begin();
                break;
            case scan::AltR:
                ui_.screen.Locate(field_.row, field_.col);
                Restore();
                break;
            default:
                break;
        }
    }

    // Del: the rest of the text moves one cell left over the character at p_.
    void Delete() {
        if (p_ > length_) return;
        work_.erase(static_cast<std::size_t>(p_ - 1), 1);
        work_.push_back(' ');
        Show(p_, length_);
        --length_;
    }

    // Ctrl-End: the text ends before the cursor; the removed characters become spaces.
    void ClearToEnd() {
        if (p_ > length_) return;
        std::fill(work_.begin() + (p_ - 1), work_.begin() + length_, ' ');
        Show(p_, length_);
        length_ = p_ - 1;
    }

    void Type(char c) {
        if (insert_) {
            ++length_;
            work_.insert(static_cast<std::size_t>(p_ - 1), 1, c);
            work_.pop_back();  // a space: insert is on only while the text is shorter
            Show(p_, length_);
            ++p_;
            if (length_ == width_) Finish(EntryResult::Forward);
            return;
        }
        work_[static_cast<std::size_t>(p_ - 1)] = c;
        Show(p_, p_);
        ++p_;
        length_ = std::max(length_, p_ - 1);
    }

    void Finish(EntryResult result) {
        result_ = result;
        done_ = true;
    }

    // Cells from..to show the work text there.
    void Show(int from, int to) {
        if (from > to) return;
        ShowFieldText(ui_, field_, from,
                      std::string_view(work_).substr(static_cast<std::size_t>(from - 1),
                                                     static_cast<std::size_t>(to - from + 1)));
    }

    void ShowCursor() {
        ShowFieldCursor(ui_, field_, p_, insert_ ? CursorShape::Insert : CursorShape::Normal);
    }

    Ui& ui_;
    EntryField place_;  // as the caller gave it
    std::string& text_;
    const std::string initial_;
    const int width_;
    EntryField field_;
    std::string work_;
    int length_ = 0;
    int p_ = 1;
    bool insert_ = false;
    bool done_ = false;
    EntryResult result_ = EntryResult::Forward;
};

}  // namespace

EntryResult EditLine(Ui& ui, const EntryField& field, std::string& text) {
    return LineEditor(ui, field, text).Run();
}

}  // namespace tabry
