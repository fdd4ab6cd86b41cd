#pragma once
// One help file's window: a button bar (Contents, Back) over the current
// topic. Links lead from topic to topic; Back returns along the way taken.

#include "platform/winhelp/help_file.h"

#include <QTextBrowser>
#include <QTextDocument>
#include <QWidget>
#include <optional>
#include <vector>

class QPushButton;
class QUrl;

// A topic's document, which loads nothing: every picture it names is a
// blank one and every style sheet an empty one. Qt's own loading would read
// any file named, and read a picture again by its name when it got none.
class TopicDocument : public QTextDocument {
    Q_OBJECT
  public:
    using QTextDocument::QTextDocument;

  protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// Shows a topic's text and nothing from outside it, in a TopicDocument;
// links are handed to the window.
class TopicView : public QTextBrowser {
    Q_OBJECT
  public:
    explicit TopicView(QWidget* parent);
};

class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    HelpWindow(HelpFile file, const QString& fallbackCaption);

    void ShowContents();
    // False (and nothing changes) when the file has no such topic.
    bool ShowTopic(std::string_view id);
    void Back();
    // Runs a macro text on this window's file.
    void RunMacro(std::string_view macros);
    // Makes the window visible and the one in front.
    void BringForward();

    // The id of the topic shown.
    std::string CurrentTopic() const;

    QPushButton* contents;
    QPushButton* back;
    TopicView* text;

  private:
    void Show(std::size_t topic);
    void LinkClicked(const QUrl& link);

    HelpFile file_;
    std::optional<std::size_t> current_;
    std::vector<std::size_t> history_;
};
