#pragma once
// The block-letter banner of the exit sequence.

namespace tabry {

class Ui;

void ShowBanner(Ui& ui);

}  // namespace tabry
