#pragma once
// The window shown when a recorded Setup has ended: what the setup added,
// changed and deleted, and the choice between Keep and Undo (the default
// button is the offer's default: Undo for a setup that failed). When the
// entry's RUN file does not exist yet, the programs the setup made are
// listed; the one selected when Keep is pressed becomes the RUN file.
// Closing the window any other way answers with the default.

#include "launcher/logic/setup_choice.h"
#include "platform/ui/form.h"

#include <QListWidget>
#include <optional>
#include <string>

class QLabel;
class QPushButton;

// The list of programs: only the left button picks; a click on blank space
// picks none.
class ProgramPickList : public QListWidget {
    Q_OBJECT
  public:
    explicit ProgramPickList(QWidget* parent);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

class Tsetupsummary : public win::Form {
    Q_OBJECT
  public:
    Tsetupsummary();

    // Puts the offer in the window, the default button made ready.
    void Put(const SetupOffer& offer);
    // Puts the offer, shows the window modally and gives the answer.
    SetupAnswer Ask(const SetupOffer& offer);
    // The answer of the last showing.
    SetupAnswer Answer() const { return answer_; }
    // The program selected in the list (Windows-1252), if any.
    std::optional<std::string> PickedProgram() const;

    QLabel* heading;
    QLabel* summary;
    QLabel* pickLabel;
    ProgramPickList* programs;
    QPushButton* keep;
    QPushButton* undo;

  private:
    void Answered(SetupAnswer answer);

    SetupAnswer answer_ = SetupAnswer::Keep;
};
