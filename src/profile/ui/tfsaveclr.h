#pragma once
// The save dialog of the colour scheme editor: a name in upper case, CANCEL or SAVE.
#include <QDialog>

class QLineEdit;

namespace kelm {

class TfSaveClr : public QDialog {
    Q_OBJECT
public:
    explicit TfSaveClr(QWidget* parent = nullptr);

    void setName(const QString& name);
    QString name() const;
    QLineEdit* edFile() const { return edFile_; }

private:
    QLineEdit* edFile_ = nullptr;
};

} // namespace kelm
