#pragma once
// kelm-sim's record of every line in and out: "time  <|>  station  line". Passwords of sign-on
// lines are replaced by "****". Flushed once a second and when closed.
#include <QFile>
#include <QObject>
#include <QTimer>

namespace kelm::sim {

class SimLog : public QObject {
    Q_OBJECT
public:
    explicit SimLog(QObject* parent = nullptr);
    ~SimLog() override;

    bool open(const QString& path, QString* error = nullptr);
    bool isOpen() const { return file_.isOpen(); }
    void lineIn(const QString& who, const QString& line) { write('<', who, line); }
    void lineOut(const QString& who, const QString& line) { write('>', who, line); }
    void note(const QString& text) { write('-', QStringLiteral("SERVER"), text); }
    void flush();

private:
    void write(char dir, const QString& who, const QString& line);

    QFile file_;
    QTimer flushTimer_;
};

} // namespace kelm::sim
