#include "service/sync/PullNoteRows.h"

#include "core/model/NoteDetail.h"
#include "platform/store/Context.h"

void PullNoteRows::load(Context &ctx)
{
    if (m_loaded)
        return;
    m_loaded = true;
    const QList<NoteDetail *> all = ctx.findAll<NoteDetail>();
    m_rows.reserve(size_t(all.size()) + m_expected);
    m_byCId.reserve(all.size() + m_expected);
    for (NoteDetail *n : all)
        add(n);
}

qsizetype PullNoteRows::find(const QString &cId)
{
    qsizetype &entry = m_byCId[cId];
    m_missed = entry == 0 ? &entry : nullptr;
    if (m_missed)
        m_missedCId = cId;
    return entry - 1;
}

qsizetype PullNoteRows::add(NoteDetail *n)
{
    const qsizetype slot = qsizetype(m_rows.size());
    m_rows.push_back({n, false, false, std::nullopt});
    const QString cId = n->cId();
    qsizetype &entry = m_missed && cId == m_missedCId ? *m_missed : m_byCId[cId];
    m_missed = nullptr;
    if (entry != 0) {
        m_shared.insert(cId);
        if (at(entry - 1).note->isDeleted())
            entry = slot + 1;
    } else {
        if (cId.isEmpty())
            m_shared.insert(cId);
        entry = slot + 1;
    }
    return slot;
}

qsizetype PullNoteRows::firstLive(const QString &cId)
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (!m_rows[i].note->isDeleted() && m_rows[i].note->cId() == cId) {
            m_byCId.insert(cId, qsizetype(i) + 1);
            m_missed = nullptr;
            return qsizetype(i);
        }
    }
    return -1;
}
