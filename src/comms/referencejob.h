#pragma once
// The once-per-run download of the reference lists, after start-up: voice servers, airline
// prefixes, supervisor texts, sector packages and examiners, in that order, each a GET of its
// own. A step that fails (no connection, time-out, error status, too large) is passed over
// silently and the next one runs. Results are handed on on the GUI thread through the hooks.
#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <functional>

namespace kelm {

class ReferenceJob : public QObject {
    Q_OBJECT
public:
    static constexpr int kVoiceTimeoutMs = 5000;
    // The other lists are larger and their host may be slower: ten seconds each, so the whole
    // job is over within 45 s even when every host is silent.
    static constexpr int kListTimeoutMs = 10000;
    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;
    // Besides the idle time-out, each step ends by this deadline however slowly its host sends.
    static constexpr int kStepDeadlineMs = 20000;

    struct Step {
        QString name;
        QUrl url;
        int timeoutMs = kListTimeoutMs; // idle: nothing arrived for this long
        bool followRedirects = false;
        std::function<bool()> wanted;                  // unset: always
        std::function<void(const QByteArray&)> take;   // the body of a successful answer
    };

    explicit ReferenceJob(QObject* parent = nullptr);

    void addStep(Step step) { steps_.append(std::move(step)); }
    // Sets the steps' addresses in order (known only once the deployment file is read).
    void setUrls(const QList<QUrl>& urls)
    {
        for (qsizetype i = 0; i < urls.size() && i < steps_.size(); ++i)
            steps_[i].url = urls.at(i);
    }
    // Runs the steps once; a second call does nothing.
    void start();
    bool running() const { return running_; }
    // The caps of every step (tests make them small).
    void setLimits(qint64 maxBytes, int deadlineMs)
    {
        maxBytes_ = maxBytes;
        deadlineMs_ = deadlineMs;
    }
    QStringList failedSteps() const { return failed_; } // for logs and tests

signals:
    void finished();

private:
    void next();

    QNetworkAccessManager nam_;
    QList<Step> steps_;
    qsizetype index_ = 0;
    bool started_ = false;
    bool running_ = false;
    QStringList failed_;
    qint64 maxBytes_ = kMaxBytes;
    int deadlineMs_ = kStepDeadlineMs;
};

} // namespace kelm
