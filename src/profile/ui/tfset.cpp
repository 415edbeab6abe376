/*
 * Builds the settings screen from a static table in which one row gives a preference's slider
 * range, text form, getter, setter and side effect. PSETDATA copies the preferences into the
 * controls; onSlider and onFont copy a user's change back at once and announce it through
 * notifyPreferencesChanged. Both directions share the flag LSETDAT: it is raised during a fill, so
 * that moving a slider to a stored value is not taken for a change by the user. Rows are found by
 * their table name, which is also the slider's object name.
 */
#include "profile/ui/tfset.h"

#include <algorithm>

#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QSlider>
#include <QVBoxLayout>

#include "app/client.h"
#include "app/ui/windowchrome.h"
#include "app/wincolor.h"
#include "radar/radarcursor.h"
#include "sector/colorvalue.h"

namespace kelm {

namespace {

// Chooses how updateLabel shows a slider's number: Number adds the row's suffix, Cursor and
// Overlay draw a picture, and the others pick a fixed word.
enum class Value { Number, YesNo, Message, Distance, Altitude, Speed, Cursor, Overlay };

// What a change does beyond storing the preference.
enum class Effect {
    None,         // used at the next refresh pass
    Redraw,       // repaint the radar
    RunwayLines,  // rebuild the centre lines and vectoring lines, repaint
    Cursor,       // the radar cursor follows; refill the screen
    Overlay,      // repaint; refill the screen
    SilentOnFill, // does nothing at all while the screen is being filled
};

// Marks the two halves of a top and floor pair. The tops run from 500 and the floors from -200,
// both up to 60000, so a value pushed from one half onto the other always lies within the other's
// range.
enum class Couple { None, SsrTop, SsrFloor, PsrTop, PsrFloor };

// One line of the screen. Group must equal a name listed in build(), and name must be unique
// because the lookups stop at the first match. Page is the slider's page step. Get and set are
// plain function pointers that carry the value as an int, whatever the type of the field behind
// it.
struct RowDef {
    const char* group;
    const char* caption;
    const char* name;
    int min, max, page;
    Value value;
    const char* suffix;
    int (*get)(const Client&);
    void (*set)(Client&, int);
    Effect effect;
    Couple couple = Couple::None;
};

// Expands to two initialisers, the getter and then the setter, so it fills both members of RowDef
// in that order. The unary plus turns a lambda without captures into a function pointer.
#define PREF(field) +[](const Client& c) { return int(c.profile().RCPREF.field); }, +[](Client& c, int v) { c.profile().RCPREF.field = v; }
// The same pair for a yes/no field: it reads as 0 or 1, and any value other than 0 is stored as
// true.
#define FLAG(field) +[](const Client& c) { return c.profile().RCPREF.field ? 1 : 0; }, +[](Client& c, int v) { c.profile().RCPREF.field = v != 0; }

// Built once on first use and then constant. The rows of the screen keep pointers to these
// elements, so the vector must not be changed or copied per call. Within a group, the order here
// is the order on the screen.
const std::vector<RowDef>& rowDefs()
{
    // The Popupmenu Transparency row converts: 30 % is stored as 255 - 60 = 195 and read back as
    // (255 - 195) / 2 = 30. The slider's 0 to 100 therefore stores 255 down to 55. A lower stored
    // value such as 20 would read as 117, and the clamp makes it 100.
    static const std::vector<RowDef> defs{
        {"RADAR", "SSR Range (Horizontal)", "gbRdrRange", 5, 300, 50, Value::Number, "nm", PREF(NRDRRNGH), Effect::None},
        {"RADAR", "SSR Range (Vertical TOP)", "gbRdrRangeV", 500, 60000, 500, Value::Number, "ft", PREF(NRDRRNGV), Effect::None, Couple::SsrTop},
        {"RADAR", "Zoom speed", "gbZm", 1, 20, 5, Value::Number, "x", PREF(NRDRZMSP), Effect::None},
        {"RADAR", "SSR Range (Vertical FLOOR)", "gbRdrRangeVF", -200, 60000, 500, Value::Number, "ft", PREF(NRDRRNGVF), Effect::None, Couple::SsrFloor},
        {"RADAR", "Zoom center", "gbZmCtr", 0, 1, 1, Value::YesNo, "", FLAG(LZMCNTR), Effect::None},
        {"RADAR", "PSR Range (Vertical TOP)", "gbRdrRangeVpr", 500, 60000, 500, Value::Number, "ft", PREF(NRDRRNGVPR), Effect::None, Couple::PsrTop},
        {"RADAR", "PSR Range (Vertical FLOOR)", "gbRdrRangeVFpr", -200, 60000, 500, Value::Number, "ft", PREF(NRDRRNGVFPR), Effect::None, Couple::PsrFloor},
        {"RADAR", "PSR Range (Horizontal)", "gbRdrRangepr", 5, 300, 50, Value::Number, "nm", PREF(NRDRRNGHPR), Effect::None},
        {"RADAR", "PSR Callsign on ground", "gbPSRCall", 0, 1, 1, Value::YesNo, "", FLAG(LPSRCALL), Effect::None},
        {"RADAR", "Zoom range", "gbZmRng", 0, 1, 1, Value::YesNo, "", FLAG(LZMRNG), Effect::None},
        {"LABELS", "Navdata labels Font  Size", "gbNavFnt", 7, 18, 2, Value::Number, "px", PREF(NNAVFNT), Effect::Redraw},
        {"LABELS", "Mouse AREA Range", "gbMouseRange", 1, 100, 5, Value::Number, "nm", PREF(NMOUSERANGE), Effect::None},
        {"LABELS", "Aircaft labels Font  Size", "gbAirFnt", 7, 18, 2, Value::Number, "px", PREF(NAIRCFNT), Effect::Redraw},
        {"LABELS", "QDM labels Font  Size", "gbQDMFnt", 7, 22, 2, Value::Number, "px", PREF(NQDMFNT), Effect::Redraw},
        {"LABELS", "Labels placed automatically", "gbLblAuto", 0, 1, 1, Value::YesNo, "", FLAG(LLBLAUTO), Effect::Redraw},
        {"LABELS", "Alerts highlighted", "gbAlrtHi", 0, 1, 1, Value::YesNo, "", FLAG(LALRTHI), Effect::Redraw},
        {"Vectoring T", "Intercept Distance", "gbIntDist", 1, 50, 5, Value::Number, "nm", PREF(NVECTINTD), Effect::RunwayLines},
        {"Vectoring T", "Intercept Angle", "gbIntAngle", 0, 90, 10, Value::Number, "\u00B0", PREF(NVECTINTA), Effect::RunwayLines},
        {"Vectoring T", "Base Leg Distance", "gbBLDist", 1, 50, 5, Value::Number, "nm", PREF(NVECTBL), Effect::RunwayLines},
        {"Vectoring T", "Runway center line", "gbRwCtr", 1, 50, 5, Value::Number, "nm", PREF(NRWCTR), Effect::RunwayLines},
        {"Conflict options", "Ignore Conflicts Below", "gbIgnC", 0, 30000, 500, Value::Number, "ft", PREF(NCNFLALT), Effect::None},
        {"Conflict options", "Vertical Separation", "gbVertS", 0, 10000, 500, Value::Number, "ft", PREF(NCNFLVSEP), Effect::None},
        {"Conflict options", "Horizontal Separation", "gbHorS", 2, 20, 2, Value::Number, "nm", PREF(NCNFLHSEP), Effect::None},
        {"Conflict options", "Equiped", "gbCnflEq", 0, 1, 1, Value::YesNo, "", FLAG(LCONFLEQ), Effect::None},
        {"Other", "Range ring distance", "gbRangeR", 5, 50, 10, Value::Number, "nm", PREF(NRANGER), Effect::Redraw},
        {"Other", "Traffic history dots", "gbTrHiD", 0, 80, 4, Value::Number, "", PREF(NTRAFHYSDOTS), Effect::Redraw},
        {"Other", "Show hint", "gbShowH", 0, 1, 1, Value::YesNo, "", FLAG(LSHOWHINT), Effect::Redraw},
        {"Other", "Short FIX ", "gbShFix", 0, 1, 1, Value::YesNo, "", FLAG(LSHORTFIX), Effect::Redraw},
        {"Other", "Tr Labels Back", "gbShBClr", 0, 1, 1, Value::YesNo, "", FLAG(LSHBCLR), Effect::Redraw},
        {"Other", "Popupmenu Transparency", "gbPUTrans", 0, 100, 5, Value::Number, "%",
         +[](const Client& c) { return std::clamp((255 - c.profile().RCPREF.NPUTRANS) / 2, 0, 100); },
         +[](Client& c, int v) { c.profile().RCPREF.NPUTRANS = 255 - 2 * v; }, Effect::Redraw},
        {"Other", "Tr Labels Filled", "gbShBClrF", 0, 1, 1, Value::YesNo, "", FLAG(LSHSOLID), Effect::Redraw},
        {"Other", "Overlay Mouse", "gbMouseCursO", 0, 2, 1, Value::Overlay, "", PREF(NMOUSECURSO), Effect::Overlay},
        {"Other", "Visible", "gbMouseCursOV", 0, 1, 1, Value::YesNo, "", FLAG(LMOUSECURSO), Effect::Redraw},
        {"Other", "Mouse cursor", "gbMouseCurs", 5, 12, 1, Value::Cursor, "", PREF(NMOUSECURS), Effect::Cursor},
        {"Other", "Visible", "gbMouseCursV", 0, 1, 1, Value::YesNo, "", FLAG(LMOUSECUR), Effect::Cursor},
        {"COMM BOX", "Auto accept transfer", "gbAccTrns", 0, 1, 1, Value::YesNo, "", FLAG(LACAUTOACCEPT), Effect::None},
        {"COMM BOX", "Frequencies", "gbFreq", 1, 3, 1, Value::Number, "",
         +[](const Client& c) { return c.profile().RCPROF.RCON.LFREQ3 ? 3 : (c.profile().RCPROF.RCON.LFREQ2 ? 2 : 1); },
         +[](Client& c, int v) {
             // The count is kept in two flags of the connection record: 1 clears both, 2 sets
             // LFREQ2 alone and 3 sets both. The getter therefore has to test LFREQ3 first.
             c.profile().RCPROF.RCON.LFREQ2 = v >= 2;
             c.profile().RCPROF.RCON.LFREQ3 = v >= 3;
         },
         Effect::SilentOnFill},
        {"COMM BOX", "Release message", "gbShRel", 0, 2, 1, Value::Message, "", PREF(NRELMSG), Effect::SilentOnFill},
        {"COMM BOX", "Clear labels on Release", "gbClrLab", 0, 1, 1, Value::YesNo, "", FLAG(LCLRLAB), Effect::None},
        {"COMM BOX", "Transfer message", "gbShTrans", 0, 2, 1, Value::Message, "", PREF(NTRANSMSG), Effect::SilentOnFill},
        {"UNITS", "Distance", "gbUnitD", 0, 1, 1, Value::Distance, "", PREF(NUNITD), Effect::Redraw},
        {"UNITS", "Altitude", "gbUnitH", 0, 1, 1, Value::Altitude, "", PREF(NUNITH), Effect::Redraw},
        {"UNITS", "Speed", "gbUnitS", 0, 1, 1, Value::Speed, "", PREF(NUNITS), Effect::Redraw},
    };
    return defs;
}

#undef PREF
#undef FLAG

QPixmap cursorPicture(int n, const QColor& back)
{
    return radarCursorPicture(n, 24, back);
}

// The mouse cross styles: a small cross, a cross over the whole view, a cross in a ring.
QPixmap overlayPicture(int style, const QColor& back, const QColor& pen)
{
    // The picture is 24 by 24 with its centre at 12. Style 1 draws lines from edge to edge; any
    // other style draws arms of 6. Style 2 adds a ring of radius 8, which leaves a gap of 2 beyond
    // the arms.
    QPixmap pm(24, 24);
    pm.fill(back);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(pen, 1));
    if (style == 1) {
        p.drawLine(12, 0, 12, 24);
        p.drawLine(0, 12, 24, 12);
    } else {
        p.drawLine(12, 6, 12, 18);
        p.drawLine(6, 12, 18, 12);
        if (style == 2)
            p.drawEllipse(QPointF(12, 12), 8, 8);
    }
    return pm;
}

// The parent owns the label. Only the text colour is changed, in a copy of the label's palette
// that is then set back.
QLabel* whiteLabel(const QString& text, QWidget* parent, int size = 9, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setFont(chrome::uiFont(size, bold));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, winColor(chrome::kLabelOn));
    l->setPalette(p);
    return l;
}

} // namespace

// Ties a table line to its widgets. The pointers do not own anything: the widgets belong to their
// column widget. Both widget pointers are null until build() reaches the row.
struct TfSet::Row {
    const RowDef* def;
    QSlider* slider;
    QLabel* value;
};

TfSet::TfSet(Client& client, QWidget* parent)
    : ToolWindow(QStringLiteral("SETTINGS"), Options{true, false, true, false, QSize(51, 51)}, parent)
    , client_(client)
{
    setObjectName(QStringLiteral("fSet"));
    setWindowTitle(QStringLiteral("KELM SETTINGS"));
    // The rows must exist before sizeHint is asked for below. The preference values are not read
    // here; PSETDATA does that when the window is shown.
    build();
    // The window's explicit minimum keeps its layout from growing it: size it to what the
    // captions need, so that none is cut short.
    resize(sizeHint().expandedTo(QSize(793, 675)));
    // The cursor sample follows the background colour of the scheme.
    connect(&client_.profile(), &ProfileState::colorSchemeChanged, this, [this] { updateCursorPictures(); });
}

// Defined here because Row is complete only in this file, and destroying the vector of rows needs
// the complete type.
TfSet::~TfSet() = default;

// Lays out the groups column by column and scans the whole table for each group, so the order of
// groups on the screen comes from the list below and not from the table.
void TfSet::build()
{
    auto* grid = new QGridLayout(body());
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(0);

    // Groups in three columns.
    const QList<QStringList> columns{
        {QStringLiteral("RADAR"), QStringLiteral("UNITS")},
        {QStringLiteral("LABELS"), QStringLiteral("Vectoring T"), QStringLiteral("Conflict options")},
        {QStringLiteral("Other"), QStringLiteral("COMM BOX")},
    };
    const auto& defs = rowDefs();
    // Each table line gets its slot first, at the same index. The slider connections capture that
    // index, so rows_ must not be reordered or shortened afterwards.
    rows_.reserve(defs.size());
    for (const RowDef& def : defs)
        rows_.push_back(Row{&def, nullptr, nullptr});

    for (int col = 0; col < columns.size(); ++col) {
        auto* column = new QWidget(body());
        auto* form = new QGridLayout(column);
        form->setContentsMargins(0, 0, 0, 0);
        form->setVerticalSpacing(3);
        form->setColumnStretch(1, 1);
        // Next free grid row of this column, counted on through headings, sliders and font lists.
        int line = 0;
        for (const QString& group : columns[col]) {
            auto* head = whiteLabel(group, column, 10, true);
            // A heading that is not the first in its column gets a gap of 10 above it.
            head->setContentsMargins(0, line ? 10 : 0, 0, 2);
            form->addWidget(head, line++, 0, 1, 3);
            for (int i = 0; i < int(rows_.size()); ++i) {
                const RowDef& def = *rows_[i].def;
                // A row gets its widgets only through this match. A table group that is not in the
                // column list would keep null pointers, which PSETDATA dereferences.
                if (group != QLatin1String(def.group))
                    continue;
                auto* caption = whiteLabel(QString::fromUtf8(def.caption), column);
                auto* slider = new QSlider(Qt::Horizontal, column);
                slider->setObjectName(QString::fromLatin1(def.name));
                slider->setRange(def.min, def.max);
                slider->setSingleStep(1);
                slider->setPageStep(def.page);
                // A slider with just two positions needs less travel, so it may be half as wide as
                // the others.
                slider->setMinimumWidth(def.max - def.min == 1 ? 40 : 80);
                auto* value = whiteLabel(QString(), column);
                // The label is named after its row, for example gbZm gives gbZmValue.
                value->setObjectName(QString::fromLatin1(def.name) + QStringLiteral("Value"));
                value->setMinimumWidth(56);
                form->addWidget(caption, line, 0);
                form->addWidget(slider, line, 1);
                form->addWidget(value, line, 2);
                ++line;
                rows_[i].slider = slider;
                rows_[i].value = value;
                // Connected after setRange on purpose. A new slider stands at 0, and a range such
                // as 5 to 300 moves it to 5; LSETDAT is false during build, so an earlier
                // connection would store that 5 as the user's choice.
                connect(slider, &QSlider::valueChanged, this, [this, i](int v) { onSlider(i, v); });

                // The font list follows its size slider.
                const int font = def.name == QLatin1String("gbNavFnt") ? 0
                    : def.name == QLatin1String("gbAirFnt")            ? 1
                    : def.name == QLatin1String("gbQDMFnt")            ? 2
                                                                       : -1;
                // The index 0, 1 or 2 also selects the field in onFont and the family in PSETDATA,
                // so the three lists must keep the same order. The font list takes a grid row of
                // its own below the slider.
                if (font >= 0) {
                    auto* combo = new QFontComboBox(column);
                    combo->setObjectName(QStringList{QStringLiteral("cbNavFnt"), QStringLiteral("cbAirFnt"),
                                                     QStringLiteral("cbQDMFnt")}[font]);
                    combo->setFont(chrome::uiFont(9));
                    combo->setEditable(false);
                    form->addWidget(combo, line++, 0, 1, 3);
                    fonts_[font] = combo;
                    connect(combo, &QFontComboBox::currentFontChanged, this,
                            [this, font](const QFont& f) { onFont(font, f.family()); });
                }
            }
        }
        // The empty row at the end takes the spare height, so a short column stays packed at the
        // top beside a taller one.
        form->setRowStretch(line, 1);
        grid->addWidget(column, 0, col);
    }
}

// Searches by table name and not by caption, since the caption Visible occurs twice. An unknown
// name gives null.
QSlider* TfSet::slider(const QString& name) const
{
    for (const Row& r : rows_) {
        if (name == QLatin1String(r.def->name))
            return r.slider;
    }
    return nullptr;
}

QLabel* TfSet::valueLabel(const QString& name) const
{
    for (const Row& r : rows_) {
        if (name == QLatin1String(r.def->name))
            return r.value;
    }
    return nullptr;
}

void TfSet::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        // Centres the window on the main window at each show made by the program. With a main
        // window at 0, 0 of 1601 by 901 the centre is 800, 450; a 793 by 675 screen has its own
        // centre at 396, 337 and goes to 404, 113.
        if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
            move(main->geometry().center() - rect().center());
        // Filled at each such show, because the preferences can change while the window is hidden.
        PSETDATA();
    }
    ToolWindow::showEvent(event);
}

void TfSet::PSETDATA()
{
    // Must be raised before the first setValue and lowered after the last font list is set, since
    // the signals arrive during those calls.
    LSETDAT = true;
    for (int i = 0; i < int(rows_.size()); ++i) {
        const Row& r = rows_[i];
        const int v = r.def->get(client_);
        // setValue sends no signal when the value stays the same, so the label is written
        // directly. Otherwise a stored value equal to the slider's minimum would leave the label
        // blank on the first fill.
        if (r.slider->value() == v)
            updateLabel(i, r.slider->value());
        else
            r.slider->setValue(v); // the handler only updates the label while filling
    }
    // Same order as the indexes given out in build(). Setting a list may call onFont, which
    // returns at once during a fill.
    const QString families[3] = {client_.profile().RCPREF.CNAVFNT, client_.profile().RCPREF.CAIRCFNT, client_.profile().RCPREF.CQDMFNT};
    for (int k = 0; k < 3; ++k) {
        if (fonts_[k])
            fonts_[k]->setCurrentFont(QFont(families[k]));
    }
    updateCursorPictures();
    LSETDAT = false;
}

void TfSet::updateLabel(int index, int value)
{
    const Row& r = rows_[index];
    QString text;
    switch (r.def->value) {
    // The suffix is read as UTF-8 because the degree sign is not ASCII.
    case Value::Number: text = QString::number(value) + QString::fromUtf8(r.def->suffix); break;
    case Value::YesNo: text = value ? QStringLiteral("Yes") : QStringLiteral("No"); break;
    case Value::Message:
        text = value == 0 ? QStringLiteral("All") : value == 1 ? QStringLiteral("None") : QStringLiteral("No Voice");
        break;
    case Value::Distance: text = value == 1 ? QStringLiteral("Km") : QStringLiteral("Nm"); break;
    case Value::Altitude: text = value == 1 ? QStringLiteral("Meters") : QStringLiteral("Feet"); break;
    case Value::Speed: text = value == 1 ? QStringLiteral("Km/h") : QStringLiteral("Kts"); break;
    case Value::Cursor:
    // Returns early because setText would replace the picture just set on the label.
    case Value::Overlay: updateCursorPictures(); return;
    }
    r.value->setText(text);
}

// Redraws the picture of both kinds of row from the slider positions, not from the preferences, so
// it also serves when only the colour scheme has changed.
void TfSet::updateCursorPictures()
{
    const QColor back = toQColor(client_.profile().RCCOLSCH.CL_BACK, Qt::black);
    for (const Row& r : rows_) {
        if (!r.value)
            continue;
        if (r.def->value == Value::Cursor)
            r.value->setPixmap(cursorPicture(r.slider->value(), back));
        else if (r.def->value == Value::Overlay)
            r.value->setPixmap(overlayPicture(r.slider->value(), back, toQColor(client_.profile().RCCOLSCH.CL_MOUSE, Qt::white)));
    }
}

// Runs for a user's move, for a move made by the partner slider and during a fill. The label comes
// first since a fill needs that part only. After that the value is stored before anything is
// rebuilt or announced, so that the receivers read the new one.
void TfSet::onSlider(int index, int value)
{
    updateLabel(index, value);
    if (LSETDAT)
        return; // filling from the preferences: nothing changes
    const Row& row = rows_[index];
    const RowDef& def = *row.def;
    def.set(client_, value);

    // Top and floor of one radar keep floor <= top, each through the other slider.
    auto other = [this](const char* name) { return slider(QString::fromLatin1(name)); };
    // With the floor at 5000, lowering the top to 3000 moves the floor to 3000. That setValue runs
    // this method again for the floor, which stores and announces it; there 3000 is not above the
    // top's 3000, so the chain ends. The names used here must match the table, because the pointer
    // found is dereferenced.
    switch (def.couple) {
    case Couple::SsrTop:
        if (QSlider* floor = other("gbRdrRangeVF"); value < floor->value())
            floor->setValue(value);
        break;
    case Couple::SsrFloor:
        if (QSlider* top = other("gbRdrRangeV"); value > top->value())
            top->setValue(value);
        break;
    case Couple::PsrTop:
        if (QSlider* floor = other("gbRdrRangeVFpr"); value < floor->value())
            floor->setValue(value);
        break;
    case Couple::PsrFloor:
        if (QSlider* top = other("gbRdrRangeVpr"); value > top->value())
            top->setValue(value);
        break;
    case Couple::None:
        break;
    }

    // The link may be unset. When it is set, the lines are rebuilt before the notification, so
    // whoever repaints on it finds them up to date.
    if (def.effect == Effect::RunwayLines && client_.profile().profileLinks.rebuildRunwayLines)
        client_.profile().profileLinks.rebuildRunwayLines();
    client_.profile().notifyPreferencesChanged();
    // Comes last, with the value already stored. The fill raises LSETDAT, so the sliders it moves
    // return early and do not start another round.
    if (def.effect == Effect::Cursor || def.effect == Effect::Overlay)
        PSETDATA();
}

// Stores the family alone; the size belongs to the slider above the list. Which is the index from
// build() and must be 0 to 2.
void TfSet::onFont(int which, const QString& family)
{
    if (LSETDAT)
        return;
    QString* fields[3] = {&client_.profile().RCPREF.CNAVFNT, &client_.profile().RCPREF.CAIRCFNT, &client_.profile().RCPREF.CQDMFNT};
    *fields[which] = family;
    client_.profile().notifyPreferencesChanged();
}

} // namespace kelm
