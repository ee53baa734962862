// The files of one pass built at once. Each helper thread has a machine of
// its own, loaded with the build's compiled script and given the variables
// as Prepare left them before each file, and a process context that takes
// the build's environment and folder and sees its cancel. What a file says
// is kept until it is done and then reaches the build's sink in one piece;
// its recorded commands are replayed in the order of the files.
#include "builder/projectbuild.h"

#include "builder/buildlibrary.h"
#include "builder/deferredoutput.h"
#include "core/filestamp.h"
#include "core/paths.h"
#include "process/compilestatus.h"
#include "project/project.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <set>
#include <stop_token>
#include <thread>

namespace vorn {

class TProjectBuild::Worker : public TScriptHost, public IBuildEnvironment
{
public:
    explicit Worker(TProjectBuild &build) : m_build(build)
    {
        machine.SetHost(this);
        machine.SetHostFunctions(&BuildLibrary());
        machine.SetSilent(true);
        machine.Load(build.m_machine.Script());
        machine.SetSource(build.m_machine.Source());
        Processes().SetSink(&sink);
        SetRecorder(&recorder);
        SetPrompt(&build.Prompt());
    }

    // IBuildEnvironment: the build's, read while no script of the build thread runs.
    TProject *CurrentProject() override { return m_build.CurrentProject(); }
    std::optional<TPresetInfo> CurrentPreset() override { return m_build.CurrentPreset(); }
    QString ExpandMacros(const QString &text) override
    {
        const std::lock_guard guard(m_build.m_stepLock);
        return m_build.ExpandMacros(text);
    }
    QString OutputNameOf(const QString &file) override { return m_build.OutputNameOf(file); }

    THarbourVM machine;
    TDeferredSink sink;
    TDeferredRecorder recorder;

private:
    TProjectBuild &m_build;
};

namespace {

// Passes of fewer files are checked without a thread looking ahead.
constexpr size_t kLookAheadFrom = 64;

// What the build thread and its helpers hand each other, under `lock`.
struct Exchange
{
    std::mutex lock;
    std::condition_variable changed;
    std::deque<size_t> queue; // files to start, by their place in the pass
    bool closing = false;
    // What a file said (all of it when `ended`, else a full part of it).
    struct Report
    {
        size_t index;
        bool ended;
        bool ok;
        TDeferredSink::Batch said;
        TDeferredRecorder::Steps steps;
    };
    std::vector<Report> reports;
};

} // namespace

bool TProjectBuild::compilePassInParallel(TCompiler &definition, TProject &project, const std::vector<int> &units,
                                          int jobs)
{
    // Files up to date (and what they lead to) are counted here; only the
    // others go to a helper, which looks at them again.
    // The outputs the check of the project's names found on the way.
    auto chainOf = [this](int i) { return size_t(i) < m_chains.size() ? &m_chains[size_t(i)] : nullptr; };
    // The times of each unit's file and outputs are looked at by a thread of
    // their own, ahead of the checks here (which walk the includes): two
    // processors share the thousands of stat calls of a large project.
    struct Looked
    {
        TFileStamp file, first, second;
    };
    std::vector<Looked> looked(units.size());
    std::atomic<size_t> lookedUpTo{0};
    std::jthread looker;
    if (units.size() >= kLookAheadFrom)
        looker = std::jthread([&](std::stop_token stop) {
            for (size_t k = 0; k < units.size() && !stop.stop_requested(); ++k) {
                Looked &l = looked[k];
                l.file = FileStampOf(project.UnitAt(units[k])->Filename());
                if (const QStringList *chain = chainOf(units[k]); chain && !chain->isEmpty()) {
                    l.first = FileStampOf(chain->at(0));
                    if (chain->size() > 1)
                        l.second = FileStampOf(chain->at(1));
                }
                lookedUpTo.store(k + 1, std::memory_order_release);
            }
        });
    std::vector<int> pending;
    for (size_t k = 0; k < units.size(); ++k) {
        const int i = units[k];
        if (canceled() || m_status->Ended())
            return false;
        QString output, next;
        const QStringList *chain = chainOf(i);
        const QString *firstOutput = chain && chain->size() > 0 ? &chain->at(0) : nullptr;
        const QString *secondOutput = chain && chain->size() > 1 ? &chain->at(1) : nullptr;
        const Looked *l = lookedUpTo.load(std::memory_order_acquire) > k ? &looked[k] : nullptr;
        const StepCheck first = checkStep(definition, project.UnitAt(i)->Filename(), output, firstOutput,
                                          l ? &l->file : nullptr, l && firstOutput ? &l->first : nullptr);
        bool build = first == StepCheck::Build || first == StepCheck::Missing;
        StepCheck second = StepCheck::Nothing;
        if (!build && !output.isEmpty()) {
            second = checkStep(definition, output, next, secondOutput, l && firstOutput ? &l->first : nullptr,
                               l && secondOutput ? &l->second : nullptr);
            build = second == StepCheck::Build || second == StepCheck::Missing;
        }
        if (build) {
            pending.push_back(i);
            continue;
        }
        m_upToDateFiles += int(first == StepCheck::UpToDate) + int(second == StepCheck::UpToDate);
    }
    if (pending.empty())
        return true;

    Exchange exchange;
    const int helpers = int(std::min<size_t>(size_t(jobs), pending.size()));
    std::vector<std::unique_ptr<Worker>> workers;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < helpers; ++w) {
        workers.push_back(std::make_unique<Worker>(*this));
        Worker *worker = workers.back().get();
        threads.emplace_back(QThread::create([this, worker, &exchange, &pending, &definition, &project] {
            for (;;) {
                size_t index;
                {
                    std::unique_lock guard(exchange.lock);
                    exchange.changed.wait(guard, [&] { return exchange.closing || !exchange.queue.empty(); });
                    if (exchange.queue.empty())
                        return;
                    index = exchange.queue.front();
                    exchange.queue.pop_front();
                }
                const TUnit &unit = *project.UnitAt(pending[index]);
                auto report = [&exchange, index](Exchange::Report r) {
                    r.index = index;
                    {
                        const std::lock_guard guard(exchange.lock);
                        exchange.reports.push_back(std::move(r));
                    }
                    exchange.changed.notify_all();
                };
                worker->sink.onFull = [&report](TDeferredSink::Batch said) {
                    report({0, false, false, std::move(said), {}});
                };
                worker->Processes().InheritFrom(Processes());
                worker->machine.CopyMemvarsFrom(m_machine);
                worker->machine.SetLastError(QString());
                worker->recorder.Begin(m_recorder.IsRecording());
                bool ok = false;
                try {
                    ok = unitSteps(Step{worker->machine, *worker, false, &worker->recorder}, definition, project,
                                   unit, pending[index] + 1);
                } catch (const std::exception &e) {
                    worker->sink.AddErrorText(QString::fromUtf8(e.what()));
                }
                worker->sink.onFull = nullptr;
                report({0, true, ok, worker->sink.Take(), worker->recorder.Take()});
            }
        }));
        threads.back()->start();
    }

    // Start files while there is a free helper and nothing failed; show
    // what runs; collect what ended.
    std::vector<std::optional<TDeferredRecorder::Steps>> steps(pending.size());
    std::set<size_t> running; // started or waiting in the queue
    size_t next = 0, finished = 0;
    bool failed = false, dropped = false;
    {
        std::unique_lock guard(exchange.lock);
        for (;;) {
            const bool stop = failed || canceled() || m_status->Ended();
            // Each helper has the file after its own waiting in the queue: it
            // goes on with it as soon as its compiler ends, without waiting
            // for this thread to wake up and hand it over (on a machine whose
            // processors all compile, that wait left one of them idle).
            while (!stop && next < pending.size() && int(running.size()) < 2 * helpers) {
                exchange.queue.push_back(next);
                running.insert(next++);
                exchange.changed.notify_all();
            }
            if (stop) {
                // What has not started yet never starts.
                for (const size_t q : exchange.queue)
                    running.erase(q);
                dropped = dropped || !exchange.queue.empty();
                exchange.queue.clear();
            }
            if (running.empty())
                break;
            // The first few running files by name (the label stays one short line).
            constexpr int kNamesShown = 4;
            QStringList names;
            for (const size_t r : running) {
                if (std::find(exchange.queue.begin(), exchange.queue.end(), r) != exchange.queue.end())
                    continue; // not started yet
                if (names.size() == kNamesShown) {
                    names.last() += QStringLiteral(" (+%1)").arg(running.size() - kNamesShown);
                    break;
                }
                names << ExtractFileName(project.UnitAt(pending[r])->Filename());
            }
            m_status->SetActionText(QCoreApplication::translate("ProjectBuild", "Compilando (%1 de %2 prontos)").arg(finished).arg(pending.size()));
            m_status->SetStatusText(names.join(QStringLiteral(", ")));
            m_status->SetProgressPosition(pending[std::min(pending.size() - 1, finished)] + 1);
            exchange.changed.wait(guard, [&] { return !exchange.reports.empty(); });
            std::vector<Exchange::Report> reports;
            reports.swap(exchange.reports);
            // The sink is written on this thread only, as in a build of one
            // file at a time (a window's list may live on it).
            guard.unlock();
            for (Exchange::Report &r : reports) {
                r.said.ReplayInto(Processes().Sink());
                if (!r.ended)
                    continue;
                running.erase(r.index);
                ++finished;
                failed = failed || !r.ok;
                steps[r.index] = std::move(r.steps);
            }
            guard.lock();
        }
        exchange.closing = true;
    }
    exchange.changed.notify_all();
    for (auto &thread : threads)
        thread->wait();
    // The recording as if the files had been built one after another.
    for (const auto &s : steps)
        if (s)
            s->ReplayInto(m_recorder);
    if (canceled()) {
        m_linkNeeded = false;
        return false;
    }
    return !failed && !dropped && next == pending.size();
}

} // namespace vorn
