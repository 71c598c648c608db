#include "label/text_items.h"

namespace tabry {

namespace {

constexpr std::uint8_t Space = ' ';
constexpr std::uint8_t Tab = '\t';
constexpr std::uint8_t Comma = ',';
constexpr std::uint8_t Quote = '"';
constexpr std::uint8_t CR = '\r';
constexpr std::uint8_t LF = '\n';
constexpr std::uint8_t CtrlZ = 26;

bool IsLineEnd(std::uint8_t b) {
    return b == CR || b == LF;
}

// Takes one line end: CR or LF, the other one if it follows, then every LF after it.
void TakeLineEnd(TextItemReader& file) {
    const std::uint8_t first = *file.Peek();
    file.Take();
    const std::uint8_t partner = first == CR ? LF : CR;
    if (file.Peek() == partner) file.Take();
    while (file.Peek() == LF) file.Take();
}

// Takes the comma or line end that ends an item, if one is next.
void TakeDelimiter(TextItemReader& file) {
    const auto next = file.Peek();
    if (next == Comma) {
        file.Take();
    } else if (next && IsLineEnd(*next)) {
        TakeLineEnd(file);
    }
}

std::optional<std::string> ReadQuoted(TextItemReader& file) {
    std::string item;
    for (;;) {
        const auto b = file.Peek();
        if (b == Quote) break;
        if (item.size() == MaxTextItem) return item;  // the rest is the next item
        if (!b) return std::nullopt;                  // no closing quote: cut short by the end
        item.push_back(static_cast<char>(*b));
        file.Take();
    }
    file.Take();
    while (file.Peek() == Space || file.Peek() == Tab) file.Take();
    TakeDelimiter(file);
    return item;
}

std::optional<std::string> ReadPlain(TextItemReader& file) {
    std::string item;
    for (;;) {
        const auto b = file.Peek();
        if (b && (*b == Comma || IsLineEnd(*b))) break;
        if (item.size() == MaxTextItem) return item;  // the rest is the next item
        if (!b) return std::nullopt;                  // cut short by the end
        item.push_back(static_cast<char>(*b));
        file.Take();
    }
    TakeDelimiter(file);
    return item;
}

}  // namespace

std::optional<std::uint8_t> TextItemReader::Peek() {
    if (ended_) return std::nullopt;
    if (!ahead_) {
        if (left_ == 0) {
            ended_ = true;
            return std::nullopt;
        }
        --left_;
        ahead_ = file_.Get();
        if (!ahead_ || *ahead_ == CtrlZ) {
            ended_ = true;
            ahead_.reset();
        }
    }
    return ahead_;
}

std::optional<std::string> ReadTextItem(TextItemReader& file) {
    while (file.Peek() == Space) file.Take();
    const auto first = file.Peek();
    if (!first) return std::nullopt;
    if (*first == Quote) {
        file.Take();
        return ReadQuoted(file);
    }
    return ReadPlain(file);
}

}  // namespace tabry
