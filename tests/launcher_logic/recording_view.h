#pragma once
// A launcher window's part in the start-up sequence and the exit routine,
// recorded instead of shown: the calls made, the bar's positions, the
// questions asked (answered from a queue, "no" when it is empty) and the
// messages shown.

#include "launcher/logic/launcher_view.h"

#include <deque>
#include <string>
#include <vector>

class RecordingView : public LauncherView {
  public:
    void ShowShut() override { calls.push_back("shut"); }
    void ShowCurrent() override { calls.push_back("current"); }
    void ShowHelpPage() override { calls.push_back("help page"); }
    void ShowLists() override { calls.push_back("lists"); }
    void RepaintNow() override { calls.push_back("repaint"); }
    void SetBar(int position) override { bar.push_back(position); }
    bool RunClose() const override { return runClose; }
    void SetRunClose(bool checked) override { runClose = checked; }
    bool AskYesNo(const std::string& question) override {
        questions.push_back(question);
        const bool answer = answers.empty() ? false : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    std::vector<std::string> calls;
    std::vector<int> bar;
    bool runClose = false;
    std::deque<bool> answers;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
};
