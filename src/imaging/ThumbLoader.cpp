/*
 * Runs thumbnail jobs on one worker thread started in the constructor. Start and Stop replace the
 * job list under m_lock and increment m_request. Run takes one job at a time, unlocks while it
 * reads or renders, and emits each result tagged with the request number current when the job was
 * taken. The destructor sets m_quit, clears the jobs, wakes the worker and joins it.
 */
#include "imaging/ThumbLoader.h"

#include "imaging/ThumbList.h"
#include "imaging/ThumbManager.h"

#include <optional>

ThumbLoader::ThumbLoader(TThumbManager &cache, QObject *parent)
    : QObject(parent)
    , m_cache(cache)
{
    m_thread = std::thread([this] { Run(); });
}

ThumbLoader::~ThumbLoader()
{
    {
        std::lock_guard lock(m_lock);
        m_quit = true;
        // Clearing the jobs lets the worker quit after the picture it is reading.
        m_jobs.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

int ThumbLoader::Start(std::vector<ThumbJob> jobs)
{
    int request = 0;
    {
        std::lock_guard lock(m_lock);
        m_jobs = std::move(jobs);
        m_next = 0;
        request = ++m_request;
    }
    m_wake.notify_all();
    return request;
}

void ThumbLoader::Stop()
{
    std::lock_guard lock(m_lock);
    m_jobs.clear();
    m_next = 0;
    // No notify is needed here: the worker checks the new request number when it relocks and
    // closes its session.
    ++m_request;
}

// One cache session per request: the cache file is opened for the first
// thumbnail of a folder and written and closed once the folder is done, was
// stopped or was replaced by another.
void ThumbLoader::Run()
{
    std::optional<TThumbManager::Session> visit;
    int visitRequest = 0;
    std::unique_lock lock(m_lock);
    for (;;) {
        const bool idle = m_next >= m_jobs.size();
        // The session is closed with m_lock released, because its destructor takes the cache's
        // lock and writes the store. The continue re-checks the state after relocking.
        if (visit && (m_quit || idle || visitRequest != m_request)) {
            lock.unlock();
            visit.reset();
            lock.lock();
            continue;
        }
        m_wake.wait(lock, [this] { return m_quit || m_next < m_jobs.size(); });
        if (m_quit)
            return;
        const ThumbJob job = m_jobs[m_next++];
        const int request = m_request;
        // Finished is emitted right after the result of the request's last job.
        const bool last = m_next == m_jobs.size();
        lock.unlock();
        if (!visit) {
            visit.emplace(m_cache);
            visitRequest = request;
        }
        bool rendered = false;
        const QImage thumb = ThumbnailOf(m_cache, job.Path, job.Time, &rendered);
        if (rendered)
            ++m_rendered;
        emit ThumbReady(request, job.Index, thumb);
        if (last)
            emit Finished(request);
        lock.lock();
    }
}
