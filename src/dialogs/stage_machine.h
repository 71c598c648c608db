#pragma once
// The machine that runs a dialog of stages: each stage does its work and names the stage that
// follows, until one leaves the dialog with a result.

#include <optional>

#include "foundation/program_state.h"

namespace tabry {

// Stage is an enum with a Done value that ends the machine.
template <typename Stage>
class StageMachine {
  public:
    // Runs step(stage) from `first` until a stage leaves; gives the result it left with.
    template <typename Step>
    EntryResult Run(Stage first, Step step) {
        for (Stage stage = first; stage != Stage::Done;) stage = step(stage);
        return result_;
    }

    // Ends the dialog with `result`.
    Stage Leave(EntryResult result) {
        result_ = result;
        return Stage::Done;
    }

    // Where an entry routine's result leads: Back to `back`, Escape out of the dialog, nothing
    // for Forward (the stage goes on).
    std::optional<Stage> Divert(EntryResult result, Stage back) {
        switch (result) {
            case EntryResult::Back:
                return back;
            case EntryResult::Escape:
                return Leave(EntryResult::Escape);
            case EntryResult::Forward:
                break;
        }
        return std::nullopt;
    }

  private:
    EntryResult result_ = EntryResult::Forward;
};

}  // namespace tabry
