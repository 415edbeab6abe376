/*
 * Builds a two-column grid of captions and read-only fields, then fills it from the selected
 * aircraft's flight plan. The constructor asks flightPlanFields for its rows with no aircraft and
 * files each field widget under its caption. PSETFP asks again with the aircraft and finds the
 * widgets by those captions, so both calls must yield the same captions. The body owns the
 * widgets; the two hashes only point to them.
 */
#include "traffic/ui/tfflpl.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>

#include "app/client.h"
#include "app/ui/windowchrome.h"
#include "app/wincolor.h"
#include "traffic/flplanview.h"

namespace kelm {

namespace {

// Compared with the captions from flightPlanFields: if the wording differs, the row silently
// becomes a single-line field.
const QString kRoute = QStringLiteral("Route");
const QString kRemarks = QStringLiteral("18. Other info, remarks");

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(chrome::uiFont(8));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, winColor(chrome::kLabelOn));
    l->setPalette(p);
    return l;
}

void styleField(QWidget* w)
{
    w->setFont(chrome::uiFont(9, true));
    QPalette p = w->palette();
    p.setColor(QPalette::Base, winColor(chrome::kStripBack));
    p.setColor(QPalette::Text, winColor(chrome::kLabelOn));
    w->setPalette(p);
}

} // namespace

TfFlPl::TfFlPl(Client& client, QWidget* parent)
    : ToolWindow(QStringLiteral("FLIGHT PLAN"), Options { true, true, true, false, QSize(300, 200) }, parent)
    , client_(client)
{
    setObjectName(QStringLiteral("FFLPL"));
    auto* grid = new QGridLayout(body());
    grid->setContentsMargins(10, 8, 10, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    int row = 0;
    for (const FlPlanField& f : flightPlanFields(nullptr)) {
        grid->addWidget(caption(f.caption, body()), row, 0, Qt::AlignTop);
        if (f.caption == kRoute || f.caption == kRemarks) {
            auto* box = new QPlainTextEdit(body());
            box->setReadOnly(true);
            box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            // The height stays fixed, so longer text wraps and scrolls inside the box.
            box->setFixedHeight(54);
            styleField(box);
            boxes_.insert(f.caption, box);
            grid->addWidget(box, row, 1);
        } else {
            auto* line = new QLineEdit(body());
            line->setReadOnly(true);
            line->setFrame(false);
            styleField(line);
            lines_.insert(f.caption, line);
            grid->addWidget(line, row, 1);
        }
        ++row;
    }
    grid->setColumnStretch(1, 1);
    // After the loop row is one past the last field, so this empty row takes the spare height.
    grid->setRowStretch(row, 1);
    resize(380, 600);
}

void TfFlPl::PSETFP()
{
    for (const FlPlanField& f : flightPlanFields(flightPlanTraffic(client_.traffic().table()))) {
        // A caption without a widget gives null in both hashes and is skipped.
        if (QLineEdit* l = lines_.value(f.caption)) {
            l->setText(f.text);
            // setText leaves the cursor at the end, which would show the tail of a long text.
            l->setCursorPosition(0);
        } else if (QPlainTextEdit* b = boxes_.value(f.caption)) {
            b->setPlainText(f.text);
        }
    }
}

QString TfFlPl::fieldText(const QString& caption) const
{
    if (const QLineEdit* l = lines_.value(caption))
        return l->text();
    if (const QPlainTextEdit* b = boxes_.value(caption))
        return b->toPlainText();
    return {};
}

void TfFlPl::showEvent(QShowEvent* event)
{
    // Filled before the base class handles the event, since the selection may have changed while
    // hidden.
    PSETFP();
    ToolWindow::showEvent(event);
}

} // namespace kelm
