#pragma once
// The airports screen: every airport of the sector with its QNH and wind and its switches
// (controlled, automatic runways, zoom, VFR points, MVAs); the selected airport's runway ends
// with their advised, departure and arrival marks; the selected runway's STARs and SIDs with
// their label and route switches; or the airport's gates with the aircraft standing on them.
// Everything it switches lives in the sector model; the radar repaints.
#include "app/ui/toolwindow.h"
#include "sector/airportscreen.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace kelm {

class Client;
class FlatButton;
class MenuBar;
class TfH;

class TfAirport : public ToolWindow {
    Q_OBJECT
public:
    // Columns of the grids.
    static constexpr int kApIcao = 0, kApQnh = 1, kApWind = 2, kApCtrl = 3, kApAuto = 4, kApZoom = 5, kApVfr = 6,
                         kApMva = 7;
    static constexpr int kRwId = 0, kRwCrs = 1, kRwPref = 2, kRwDep = 3, kRwArr = 4;
    static constexpr int kPrKind = 0, kPrName = 1, kPrLabels = 2, kPrRoute = 3;
    static constexpr int kGtType = 0, kGtId = 1, kGtCall = 2, kGtZoom = 3;

    explicit TfAirport(Client& client, QWidget* parent = nullptr);
    // The screen of the main window: the AIRPORTS menu entry, the radar, METARs, gate occupancy.
    static TfAirport* install(TfH& window, MenuBar& menu);

    void PSETDATA();
    void PSETRW();
    void PSETSIDSTAR();
    void PSETGATES();
    bool FRDGATES();
    // A sector was (re)loaded: the lists, and the gate list when it is shown, are built again.
    void sectorReloaded();

    QTableWidget* sgAirp() const { return sgAirp_; }
    QTableWidget* sgRW() const { return sgRW_; }
    QTableWidget* sgSidStar() const { return sgSidStar_; }
    QTableWidget* sgGates() const { return sgGates_; }
    QLineEdit* edFndIcao() const { return edFind_; }
    QLabel* lblMetar() const { return lblMetar_; }
    FlatButton* button(const QString& caption) const;

    // The selected airport and runway (null when none).
    oAirport* selectedAirport();
    oRunWay* selectedRunway();

    bool LHDUNCO = false;
    bool LGATES = false;
    QList<oGates> AGATES;

    // Where a procedure's double click goes (the traffic manager's waypoint box when wired).
    std::function<void(const QString& text)> waypointChosen;

signals:
    // The map shows something else now.
    void mapChanged();
    void visibleChanged(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTableWidget* makeGrid(const QStringList& headers);
    void airportClicked(int row, int col);
    void airportSelected();
    void runwayClicked(int row, int col);
    void procedureClicked(int row, int col);
    void gateClicked(int row, int col);
    void gateDoubleClicked(int row, int col);
    void findChanged();
    void recolourAirports();
    void refreshSwitches();
    void centreOn(double x, double y, double zoom);

    Client& client_;
    QLabel* lblMetar_ = nullptr;
    QTableWidget* sgAirp_ = nullptr;
    QTableWidget* sgRW_ = nullptr;
    QTableWidget* sgSidStar_ = nullptr;
    QTableWidget* sgGates_ = nullptr;
    QLineEdit* edFind_ = nullptr;
    QList<FlatButton*> buttons_;
    QString airportIcao_;   // of the selected row
    QString runwayId_;      // CLSTRW
    QList<ProcedureRow> procedures_;
};

} // namespace kelm
