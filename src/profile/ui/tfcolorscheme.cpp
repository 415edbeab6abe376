/*
 * Edits a private copy of the colour scheme through swatches that are laid out from caption
 * tables. Captions are resolved once to field indexes, and from then on the index links the colour
 * field, the working copy and the widget. A picked colour, a loaded file or a set key first
 * changes the copy and then repaints the swatches from it. The scheme in use is touched only when
 * the copy is handed to the apply or save operation, and showing the window again starts from that
 * scheme.
 */
#include "profile/ui/tfcolorscheme.h"

#include <QColorDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/client.h"
#include "app/ui/windowchrome.h"
#include "app/wincolor.h"
#include "profile/colorfile.h"
#include "app/colorops.h"
#include "profile/ui/tfopclr.h"
#include "profile/ui/tfsaveclr.h"

namespace kelm {

namespace {

// A filled 39 x 16 rectangle that opens the colour dialog.
class Swatch : public QWidget {
public:
    Swatch(QWidget* parent, std::function<void()> onClick)
        : QWidget(parent)
        , onClick_(std::move(onClick))
    {
        setFixedSize(39, 16);
        setCursor(Qt::PointingHandCursor);
    }
    void setColor(ColorValue c)
    {
        color_ = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), toQColor(color_, Qt::black));
        p.setPen(QColor(0x30, 0x30, 0x30));
        // A one pixel pen draws its right and bottom edges just outside the given rectangle, so 39
        // x 16 is shrunk to 38 x 15 to keep the frame visible.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The release must still be over the swatch, so dragging off it before letting go cancels
        // the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            onClick_();
    }

private:
    std::function<void()> onClick_;
    ColorValue color_ = 0;
};

// The buttons' shape: $494949 under the mouse, $707070 otherwise.
class HoverFill : public QObject {
public:
    using QObject::QObject;
    // Install this on FlatButton objects only, since the cast is unchecked. Returning false lets
    // the button handle the event as well.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Enter)
            static_cast<FlatButton*>(watched)->setFill(winColor(0x494949));
        else if (event->type() == QEvent::Leave)
            static_cast<FlatButton*>(watched)->setFill(winColor(0x707070));
        return false;
    }
};

// Row captions in display order. Each must equal a caption in colorFields() to the letter,
// including the trailing space of "VFR ", because the lookup compares whole strings.
const char* const kNavRows[] = {"Airway High", "Airway High Label", "Airway Low", "Airway Low Label", "ACC",
    "Airspace (High)", "Airspace (Low)", "FIX", "FIX Labels", "MRVA's", "MRVA Labels", "NDB", "NDB Labels",
    "QDM", "SID", "SID Labels", "STAR", "STAR Labels", "VOR", "VOR Labels"};
const char* const kTrafficRows[] = {"Aircraft (Label Normal)", "Aircraft (Label Selected)",
    "Aircraft (Label Assumed)", "Aircraft (Labelline Normal)", "Aircraft (Labelline Selected)",
    "Aircraft (Labelline Assumed)", "Aircraft (Timeline Normal)", "Aircraft (Timeline Selected)",
    "Aircraft (Timeline Assumed)", "Aircraft (Alert)", "Aircraft (Transfer)", "Aircraft Labels Background",
    "Aircraft backcolor (DEP)", "Aircraft backcolor (ARR)", "Aircraft backcolor (OVER)", "Aircraft Route"};
const char* const kTrafficNavRows[] = {"VFR ", "VFR Labels", "VFR Route"};
const char* const kGeoRows[] = {"Airport", "Airport Label", "Apron", "Buildings", "Coast Lines", "Danger Areas",
    "Defined Areas", "Gates Parkings Stands", "Overlay Mouse cursor", "Pier", "Prohibited Areas",
    "Radar Background", "Range rings", "Restricted Areas", "Runways", "Runway centerlines", "Stopbar",
    "Taxiways", "Taxiway centerlines", "Taxiway Labels"};

int fieldIndexByCaption(const char* caption)
{
    const auto fields = colorFields();
    for (int i = 0; i < int(fields.size()); ++i) {
        if (qstrcmp(fields[i].caption, caption) == 0)
            return i;
    }
    return -1;
}

QLabel* panelLabel(const QString& text, QWidget* parent, int size, bool bold)
{
    auto* l = new QLabel(text, parent);
    l->setFont(chrome::uiFont(size, bold));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, winColor(chrome::kLabelOn));
    l->setPalette(p);
    return l;
}

} // namespace

TfColorScheme::TfColorScheme(Client& client, QWidget* parent)
    : ToolWindow(QStringLiteral("COLORSCHEME"), Options{true, false, true, false, QSize(51, 51)}, parent)
    , client_(client)
    , swatches_(client.profile().RCCOLSCH)
{
    setObjectName(QStringLiteral("FCOLORSCHEME"));
    build();
    chooser_ = new TfOpClr(client_, *this, this);

    // An invalid colour means the dialog was cancelled; it becomes an empty optional, which leaves
    // the swatch as it was.
    pickColor = [this](const QColor& current) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(current, this, QStringLiteral("Colour"));
        if (!c.isValid())
            return std::nullopt;
        return c;
    };
    askName = [this](const QString& proposed) -> std::optional<QString> {
        TfSaveClr dialog(this);
        dialog.setName(proposed);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.name();
    };
}

TfColorScheme::~TfColorScheme() = default;

void TfColorScheme::build()
{
    const auto fields = colorFields();
    // Sized before the panels are built, because they store widgets by field index. A field
    // without a row keeps its null entry, which refreshSwatches() skips.
    swatchWidgets_.fill(nullptr, int(fields.size()));

    auto* outer = new QVBoxLayout(body());
    outer->setContentsMargins(10, 8, 10, 10);
    auto* panels = new QHBoxLayout;
    panels->setSpacing(16);
    outer->addLayout(panels);

    // Builds one column; `line` is the next free grid row across all groups. TRAFFIC has its title
    // in row 0, 16 captions in rows 1 to 16, the "NAV" subtitle in row 17 and 3 captions in rows
    // 18 to 20.
    auto addPanel = [&](const QString& title, std::initializer_list<std::pair<const char* const*, int>> groups,
                        const QString& subTitle) {
        auto* panel = new QWidget(body());
        auto* grid = new QGridLayout(panel);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setVerticalSpacing(4);
        grid->setColumnStretch(0, 1);
        int line = 0;
        grid->addWidget(panelLabel(title, panel, 10, true), line++, 0, 1, 2);
        int g = 0;
        for (const auto& [rows, count] : groups) {
            if (g++ > 0) {
                auto* sub = panelLabel(subTitle, panel, 10, true);
                sub->setContentsMargins(0, 8, 0, 0);
                grid->addWidget(sub, line++, 0, 1, 2);
            }
            for (int k = 0; k < count; ++k) {
                const int index = fieldIndexByCaption(rows[k]);
                Q_ASSERT(index >= 0);
                grid->addWidget(panelLabel(QString::fromLatin1(rows[k]), panel, 9, false), line, 0);
                // The index is captured by value, as it must outlive this loop pass.
                auto* swatch = new Swatch(panel, [this, index] { swatchClicked(index); });
                swatch->setObjectName(QString::fromLatin1(fields[index].key));
                grid->addWidget(swatch, line, 1);
                swatchWidgets_[index] = swatch;
                ++line;
            }
        }
        // The empty row after the last one takes the spare height, so panels with fewer rows stay
        // packed at the top.
        grid->setRowStretch(line, 1);
        panels->addWidget(panel);
    };
    addPanel(QStringLiteral("NAV"), {{kNavRows, int(std::size(kNavRows))}}, QString());
    addPanel(QStringLiteral("TRAFFIC"),
             {{kTrafficRows, int(std::size(kTrafficRows))}, {kTrafficNavRows, int(std::size(kTrafficNavRows))}},
             QStringLiteral("NAV"));
    addPanel(QStringLiteral("GEO"), {{kGeoRows, int(std::size(kGeoRows))}}, QString());

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 12, 0, 0);
    buttons->addStretch(1);
    // One filter serves all three buttons, since it acts on the watched object and holds no state.
    auto* hover = new HoverFill(this);
    const std::pair<const char*, const char*> defs[] = {{"LOAD", "lblLoad"}, {"SAVE", "lblSave"}, {"APPLY", "lblApply"}};
    for (const auto& [text, name] : defs) {
        auto* b = new FlatButton(QString::fromLatin1(text), body());
        b->setObjectName(QString::fromLatin1(name));
        b->setFill(winColor(0x707070));
        b->setMinimumWidth(90);
        b->installEventFilter(hover);
        buttons->addWidget(b);
        // Compares the characters, as these are plain C strings; what is neither LOAD nor SAVE is
        // APPLY.
        if (qstrcmp(text, "LOAD") == 0)
            connect(b, &FlatButton::clicked, this, &TfColorScheme::load);
        else if (qstrcmp(text, "SAVE") == 0)
            connect(b, &FlatButton::clicked, this, &TfColorScheme::save);
        else
            connect(b, &FlatButton::clicked, this, &TfColorScheme::lblApplyMouseDown);
    }
    outer->addLayout(buttons);
    adjustSize();
}

void TfColorScheme::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, such as restoring a minimised window, and
    // must keep colours not yet applied. A show by the program drops them and reloads the scheme
    // in use.
    if (!event->spontaneous())
        PSETSHP();
    ToolWindow::showEvent(event);
}

void TfColorScheme::refreshSwatches()
{
    const auto fields = colorFields();
    for (int i = 0; i < int(fields.size()); ++i) {
        // The list holds plain QWidget pointers because Swatch is local to this file; build()
        // stores nothing but Swatch objects there, which makes the cast valid.
        if (auto* s = static_cast<Swatch*>(swatchWidgets_[i]))
            s->setColor(swatches_.*(fields[i].member));
    }
}

void TfColorScheme::PSETSHP()
{
    swatches_ = client_.profile().RCCOLSCH;
    refreshSwatches();
}

void TfColorScheme::PSETCLR(const QString& key, ColorValue color)
{
    // The key is put in upper case before the lookup, so callers may pass it in any case.
    if (const ColorField* f = colorFieldByKey(key.toUpper())) {
        swatches_.*(f->member) = color;
        refreshSwatches();
    }
}

bool TfColorScheme::FRDCLRFILE(const QString& path)
{
    // The file is read straight into the working copy, and the widgets are repainted only after a
    // successful read.
    if (!FLDCLRS(path, swatches_))
        return false;
    refreshSwatches();
    return true;
}

void TfColorScheme::swatchClicked(int field)
{
    const ColorField& f = colorFields()[field];
    // The picker starts from the colour in the working copy, which may differ from the one in use.
    const std::optional<QColor> chosen = pickColor(toQColor(swatches_.*(f.member), Qt::black));
    if (!chosen)
        return;
    swatches_.*(f.member) = fromQColor(*chosen);
    refreshSwatches();
}

void TfColorScheme::lblApplyMouseDown()
{
    applyColorScheme(client_, swatches_);
}

void TfColorScheme::save()
{
    const std::optional<QString> name = askName(proposedColorSchemeName(client_));
    // A cancelled dialog and an empty name both end here, before anything is applied or written.
    if (!name || name->isEmpty())
        return;
    saveColorScheme(client_, swatches_, *name);
}

void TfColorScheme::load()
{
    // show() does not wait for a choice, and raise() brings forward a chooser that is already open
    // behind other windows.
    chooser_->show();
    chooser_->raise();
}

} // namespace kelm
