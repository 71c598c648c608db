#include "platform/real_system.h"

#include <ctime>

namespace tabry {

namespace {
constexpr int TmYearBase = 1900;
}  // namespace

Date RealSystem::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_mon + 1, local.tm_mday, local.tm_year + TmYearBase};
}

std::string RealSystem::JoinCommandTail(const std::vector<std::string>& arguments) {
    std::string tail;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) tail.push_back(' ');
        tail += arguments[i];
    }
    const auto start = tail.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : tail.substr(start);
}

}  // namespace tabry
