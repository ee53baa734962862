#pragma once
// The recording of a full build: every command the build script runs, with
// the environment it needs, written at the end as Build_<project>.bat (and
// beside it Build_<project>.sh with the same commands for sh), so the build
// can be repeated outside the program.

#include "builder/buildinterfaces.h"

#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vorn {

class TCompileStatus;

class TBatchRecorder : public IBatchRecorder
{
public:
    bool IsRecording() const override { return m_recording; }
    void StartRecording() override;
    void RecordCommand(const QString &commandLine, const std::optional<TRecordOrigin> &origin, bool showStep) override;
    void RecordShellLine(const QString &line, const std::optional<TRecordOrigin> &origin) override;
    void RecordFileCommand(const QString &batchLine, const QString &shellLine,
                           const std::optional<TRecordOrigin> &origin) override;
    void RecordOutputFolder(const QString &folder) override;
    void AddEnvironmentLine(const QString &line) override;
    void SaveRecording(const QString &fileName) override;
    // A failed build ends the recording without writing it, so a good batch
    // from an earlier build stays.
    void DiscardRecording() override;
    // Each Prepare starts a new environment block.
    void ResetEnvironment() { m_environment.clear(); }

    // What the recording shows of the build: the compile window's labels and
    // the project's root (replaced by "." in recorded lines).
    void SetStatus(const TCompileStatus *status) { m_status = status; }
    void SetRootFolder(const QString &root) { m_root = root; }
    // A name the build gives its tools in place of another (the program is
    // linked under a temporary name): recorded lines show `to` instead.
    void SetNameReplacement(const QString &from, const QString &to);
    // The labels the step lines show in place of the compile window's, while
    // set (the steps of a file built apart are recorded after it ran).
    void SetStepLabels(const QString &action, const QString &status);
    void ClearStepLabels() { m_labels.reset(); }

    // The .bat lines recorded so far.
    QStringList Lines() const;
    // The recording as the .bat and the .sh hold it.
    QString BatchText() const;
    QString ShellText() const;

private:
    // One recorded line as the .bat and as the .sh hold it.
    struct Line
    {
        QString batch;
        QString shell;
        bool inBatch = true;
        bool inShell = true;
    };
    QString replaceRoot(const QString &text, const QString &by) const;
    void addOrigin(const std::optional<TRecordOrigin> &origin);
    void addStep();

    bool m_recording = false;
    std::vector<Line> m_lines;
    QSet<QString> m_madeFolders; // the output folders the sh script makes
    QString m_replaceFrom;
    QString m_replaceTo;
    QString m_pendingEcho;
    QString m_environment;
    QString m_root;
    const TCompileStatus *m_status = nullptr;
    std::optional<std::pair<QString, QString>> m_labels;
};

// The SET lines of a preset for a batch file.
QString PresetBatchText(const QString &name, const QString &path, const QString &include, const QString &lib,
                        const QString &obj, const QString &defines, const QString &compiler);

} // namespace vorn
