#include "comms/referencejob.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace kelm {

ReferenceJob::ReferenceJob(QObject* parent)
    : QObject(parent)
{
}

void ReferenceJob::start()
{
    if (started_)
        return;
    started_ = true;
    running_ = true;
    next();
}

void ReferenceJob::next()
{
    while (index_ < steps_.size()) {
        const Step& s = steps_.at(index_);
        if (s.wanted && !s.wanted()) {
            ++index_;
            continue;
        }
        QNetworkRequest req(s.url);
        req.setTransferTimeout(s.timeoutMs);
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
            s.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy : QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = nam_.get(req);
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
            if (received > kMaxBytes)
                reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            const Step& step = steps_.at(index_);
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
                const QByteArray body = reply->readAll();
                if (step.take)
                    step.take(body);
            } else {
                failed_ << step.name;
            }
            ++index_;
            next();
        });
        return;
    }
    running_ = false;
    emit finished();
}

} // namespace kelm
