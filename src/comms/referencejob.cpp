/*
 * Works through the steps one download at a time. next() starts a request and returns; the
 * finished handler stores the outcome, advances index_ and calls next() again, until no step is
 * left.
 */
#include "comms/referencejob.h"

#include <QNetworkRequest>

#include "sector/boundeddownload.h"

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
            // A step skipped here does not count as failed.
            ++index_;
            continue;
        }
        QNetworkRequest req(s.url);
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
            s.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy : QNetworkRequest::ManualRedirectPolicy);
        // Held to its cap by the bytes that arrive and to its deadline, whatever the host does.
        auto* d = new BoundedDownload(nam_, req, DownloadLimits { maxBytes_, s.timeoutMs, deadlineMs_ }, this);
        connect(d, &BoundedDownload::finished, this, [this, d] {
            d->deleteLater();
            // index_ still names this download's step, because it moves only after the result is
            // handled.
            const Step& step = steps_.at(index_);
            if (d->ok() && d->httpStatus() >= 200 && d->httpStatus() < 300) {
                if (step.take)
                    step.take(d->body());
            } else {
                failed_ << step.name;
            }
            ++index_;
            next();
        });
        return;
    }
    // With no wanted step at all, this runs inside start(), so finished() must be connected
    // beforehand.
    running_ = false;
    emit finished();
}

} // namespace kelm
