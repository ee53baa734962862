#pragma once
// Comparing two texts line by line: a shortest edit script (Myers' O(ND)
// search in linear space, after the common prefix and suffix) delivered as
// records of added, deleted and modified blocks.
//
// Lines are compared as integer ids, one per distinct line after the
// options (ignore case, ignore blanks): equal ids mean equal texts, never
// merely equal hashes.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace vorn {

enum TDiffKind : int32_t { dcAdded = 0, dcDeleted = 1, dcModified = 2 };

// One block. Pos1/Pos2 are 0-based. dcAdded: the lines B[Pos2..] stand
// before A[Pos1]; dcDeleted: A[Pos1..] are gone (Pos2 is 0); dcModified:
// A[Pos1..] are replaced by as many lines B[Pos2..]. Count >= 1.
struct TDiffChange
{
    int32_t Kind = dcAdded;
    int32_t Pos1 = 0;
    int32_t Pos2 = 0;
    int32_t Count = 0;
    bool operator==(const TDiffChange &) const = default;
};

// The text a line is compared by: blanks (space, tab) removed when
// `ignoreBlanks`, lower case (Unicode case folding) when `ignoreCase`.
QString LineKey(const QString &line, bool ignoreCase, bool ignoreBlanks);
// The CRC-32 (as ZIP's) of the key's UTF-8 bytes; 0 for an empty key.
uint32_t LineHash(const QString &line, bool ignoreCase, bool ignoreBlanks);

// The ids of both files' lines: equal ids exactly where the keys are equal.
struct TLineIds
{
    std::vector<int32_t> a, b;
};
TLineIds MakeLineIds(const QStringList &a, const QStringList &b, bool ignoreCase, bool ignoreBlanks);
// The same for lines given as views (into the texts, which must outlive the call).
TLineIds MakeLineIds(const std::vector<QStringView> &a, const std::vector<QStringView> &b, bool ignoreCase,
                     bool ignoreBlanks);
// Lines as bytes, compared exactly (no options): for two texts in the same
// encoding, equal bytes are equal lines.
TLineIds MakeLineIds(const std::vector<QByteArrayView> &a, const std::vector<QByteArrayView> &b);

class TDiff
{
public:
    // Compares the ids of file 1 (`a`, `countA`) and file 2. True: Changes()
    // holds the whole script (empty when equal). False: cancelled; no records.
    // Runs on the calling thread; CancelCompare may be called from another.
    bool CompareHashes(const int32_t *a, const int32_t *b, int countA, int countB);
    bool Compare(const QStringList &a, const QStringList &b, bool ignoreCase = false, bool ignoreBlanks = false);
    void CancelCompare() { m_cancel.store(true); }

    int ChangeCount() const { return static_cast<int>(m_changes.size()); }
    TDiffChange GetChange(int index) const { return m_changes.at(size_t(index)); }
    const std::vector<TDiffChange> &Changes() const { return m_changes; }

    // Called on the comparing thread about once a second with an estimate
    // of 0..99 percent.
    std::function<void(int percent)> onProgress;
    // The interval between two progress calls; 0 calls at every step of
    // the search (tests use it to cancel a comparison while it runs).
    int progressIntervalMs = 1000;

private:
    std::vector<TDiffChange> m_changes;
    std::atomic<bool> m_cancel{false};
};

} // namespace vorn
