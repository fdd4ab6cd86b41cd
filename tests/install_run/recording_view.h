#pragma once
// An InstallView that records what the copy window would show, and at each
// forced paint which files the watched folder held (to tell whether a copy
// came before or after its paint).

#include "installer/logic/install_view.h"
#include "installer/logic/program_group.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class RecordingView : public InstallView {
  public:
    struct Paint {
        std::string status;
        int progress;
        std::vector<std::string> watchedFiles; // sorted host names
        bool now = true;                       // RepaintNow, not RepaintWithinFrame

        bool operator==(const Paint&) const = default;
    };

    explicit RecordingView(std::filesystem::path watched = {}) : watched_(std::move(watched)) {}

    void SetStatus(const std::string& text) override { status = text; }
    void SetProgress(int position) override { progress = position; }
    void RepaintNow() override { Record(true); }
    void RepaintWithinFrame() override { Record(false); }
    void SetDoneVisible(bool visible) override { doneVisible = visible; }
    void SetGroupFields(const ProgramGroupFields& fields) override { groupFields = fields; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    std::string status;
    int progress = 0;
    std::optional<bool> doneVisible;
    std::optional<ProgramGroupFields> groupFields;
    std::vector<std::string> messages;
    std::vector<Paint> paints;

  private:
    void Record(bool now);

    std::filesystem::path watched_;
};

void PrintTo(const RecordingView::Paint& paint, std::ostream* out);
