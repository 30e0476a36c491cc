/*
 * Lays out the zoom bar as one row: a fixed-width caption, the page button, the target buttons and
 * a closing stretch. Translate sets the texts and refits the page button, both at construction and
 * on each language change. SetTargets rebuilds the target buttons, each of which emits
 * targetRequested with its position.
 */
#include "app/controls/ZoomBar.h"

#include "core/localisation/Localizer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ZoomBar::ZoomBar(QWidget *parent)
    : QWidget(parent)
    , m_caption(new QLabel(this))
    , m_page(new QPushButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_caption->setFixedWidth(CaptionWidth);
    layout->addWidget(m_caption);
    layout->addWidget(m_page);
    layout->addStretch(1);
    connect(m_page, &QPushButton::clicked, this, &ZoomBar::pageRequested);
    Translate();
}

void ZoomBar::SetTargets(const QStringList &captions)
{
    // Later, as the caller may be one of these buttons' click handlers.
    for (QPushButton *button : std::as_const(m_buttons)) {
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
    m_targets = captions;
    // The constructor installed this QHBoxLayout, and it always ends with the stretch.
    auto *row = static_cast<QHBoxLayout *>(layout());
    for (qsizetype i = 0; i < captions.size(); ++i) {
        auto *button = new QPushButton(captions.at(i), this);
        FitWidth(*button);
        // Before the stretch that closes the row.
        row->insertWidget(row->count() - 1, button);
        const int index = int(i);
        // index is captured by value, so the button at position i always reports i.
        connect(button, &QPushButton::clicked, this, [this, index] { emit targetRequested(index); });
        m_buttons.append(button);
    }
}

void ZoomBar::FitWidth(QPushButton &button) const
{
    // For example, a 50-pixel caption gives a 70-pixel button.
    button.setFixedWidth(button.fontMetrics().horizontalAdvance(button.text()) + ButtonPadding);
}

void ZoomBar::Translate()
{
    m_caption->setText(GetText(QStringLiteral("IDS_CHILDZoom1")));
    m_page->setText(GetText(QStringLiteral("IDS_CHILDZoom2")));
    FitWidth(*m_page);
}

void ZoomBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Translate();
    QWidget::changeEvent(event);
}
