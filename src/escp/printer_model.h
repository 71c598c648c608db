#pragma once
// The two printer families: FX (9-pin, 1/216-inch line spacing units) and LQ (24-pin, 1/180
// inch, colour ribbons).

namespace tabry {

enum class PrinterModel { Fx = 1, Lq = 2 };

}  // namespace tabry
