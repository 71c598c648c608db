#pragma once
// A printer port that appends every byte to a file: the one named by TABRY_LPT1, else
// tabry-lpt1.prn in the current directory.

#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace tabry {

class PlaceholderPrinter : public PrinterPort {
  public:
    PlaceholderPrinter();
    ~PlaceholderPrinter() override;
    PlaceholderPrinter(const PlaceholderPrinter&) = delete;
    PlaceholderPrinter& operator=(const PlaceholderPrinter&) = delete;

    std::size_t Write(std::string_view bytes) override;

  private:
    std::FILE* file_ = nullptr;
};

}  // namespace tabry
