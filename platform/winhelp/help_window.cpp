/*
 * Shows one help file a topic at a time and remembers the way taken. Buttons, links and macros go
 * through ShowContents, ShowTopic or Back to Show, which sets the current topic, keeps the history
 * and renders the text. The constructor shows no topic, so a caller has to ask for one.
 */
#include "platform/winhelp/help_window.h"

#include "platform/ui/qt_text.h"
#include "platform/winhelp/help_macros.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

QVariant TopicDocument::loadResource(int type, const QUrl& /*name*/) {
    if (type == QTextDocument::ImageResource) {
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
    return QString();
}

TopicView::TopicView(QWidget* parent) : QTextBrowser(parent) {
    setDocument(new TopicDocument(this));
    // With this off, a click only emits anchorClicked and the browser does not navigate by itself;
    // LinkClicked decides what happens.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

HelpWindow::HelpWindow(HelpFile file, const QString& fallbackCaption) : file_(std::move(file)) {
    // Closing deletes the window, so whoever keeps it needs a guarded pointer, as HelpWindows does
    // with QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(file_.title().empty() ? fallbackCaption : win::ToQt(file_.title()));
    resize(520, 440);

    contents = new QPushButton("&Contents", this);
    back = new QPushButton("&Back", this);
    text = new TopicView(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(text);

    connect(contents, &QPushButton::clicked, this, [this] { ShowContents(); });
    connect(back, &QPushButton::clicked, this, [this] { Back(); });
    connect(text, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { LinkClicked(link); });
    back->setEnabled(false);
}

void HelpWindow::ShowContents() {
    Show(0);
}

bool HelpWindow::ShowTopic(std::string_view id) {
    const auto topic = file_.Find(id);
    if (!topic)
        return false;
    Show(*topic);
    return true;
}

void HelpWindow::Back() {
    if (history_.empty())
        return;
    // current_ is set before Show, which then sees no change of topic and does not push the one
    // being left.
    current_ = history_.back();
    history_.pop_back();
    Show(*current_);
}

void HelpWindow::RunMacro(std::string_view macros) {
    // Jumps are shown in order, so the last one with a known topic stays on screen; one with an
    // unknown id changes nothing.
    for (const HelpJump& jump : ParseJumps(macros))
        if (jump.file.empty() && !jump.topic.empty())
            ShowTopic(jump.topic);
}

void HelpWindow::BringForward() {
    // Clears only the minimised flag, so a maximised window comes back maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

std::string HelpWindow::CurrentTopic() const {
    return current_ ? file_.topics()[*current_].id : std::string();
}

void HelpWindow::Show(std::size_t topic) {
    // Neither the first showing nor a repeat of the current topic is recorded. Going from 0 to 2
    // to 1 leaves 0, 2 in the history.
    if (current_ && *current_ != topic)
        history_.push_back(*current_);
    current_ = topic;
    const HelpTopic& shown = file_.topics()[topic];
    QString html;
    // The title has not been through the markup cleaning, so it is escaped here; the body has, and
    // goes in as markup.
    if (!shown.title.empty())
        html = "<h2>" + win::ToQt(shown.title).toHtmlEscaped() + "</h2>";
    text->setHtml(html + win::ToQt(shown.body));
    back->setEnabled(!history_.empty());
}

void HelpWindow::LinkClicked(const QUrl& link) {
    // Only links to topics of this file are followed.
    if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment())
        ShowTopic(win::FromQt(link.fragment()));
}
