#pragma once
// What a run over many sources tells on standard error. On a terminal one progress line (disk
// k of n, its name, labels so far), rewritten in place; elsewhere one plain line per disk.
// Problems get a line of their own; the run ends with one summary line. Names from outside
// are shown terminal-safe.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace tabry {

class Progress {
  public:
    // `total`: the number of sources; `countsLabels`: whether the run prints labels.
    Progress(std::FILE* out, int total, bool countsLabels);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Disk k (from 1) is being read; on a terminal the line shows it at once.
    void Reading(int k, std::string_view source);
    // Disk k is done: its name on the label (code page 437; empty when none) and its labels.
    void Done(int k, std::string_view source, std::string_view title, int labels);
    // Labels of a disk that was not done (its printer failed part of the way) that went out.
    void Printed(int labels) { labels_ += labels; }
    // The printer failed after it had taken every label: none is known to have been printed.
    void NonePrinted() { labels_ = 0; }
    // The source is skipped, and why.
    void Skipped(std::string_view source, std::string_view reason);
    // A line of its own ("tabry: " in front).
    void Report(std::string_view message);
    // The summary line; ends the progress line.
    void Summary();
    // Takes the progress line off the terminal before other output to it.
    void Clear();

    int DisksRead() const { return read_; }
    int Skips() const { return skipped_; }
    int Labels() const { return labels_; }

  private:
    void Line(int k, std::string_view source, std::string_view title);
    void Show(const std::string& text);

    std::FILE* out_;
    int total_;
    bool countsLabels_;
    bool terminal_;
    bool utf8_;
    bool shown_ = false;
    int read_ = 0;
    int skipped_ = 0;
    int labels_ = 0;
};

}  // namespace tabry
