/*
 * Keeps every appended entry in m_entries but reports only the first m_published rows to views.
 * publish announces the unpublished tail in one insertion, and setValue signals a change only for
 * rows the view already has. The display text is a prefix of the bytes that is cut on a GBK
 * character's edge.
 */
#include "platform/window/FriendListModel.h"

#include <QByteArray>

#include "platform/window/QtText.h"

namespace tavimo {

QString shownItemText(const std::string& bytes, std::size_t limit) {
    if (bytes.size() <= limit) return fromGbk(bytes);
    // A byte from 0x81 to 0xFE opens a two-byte character: never cut between the two.
    std::size_t end = 0;
    while (end < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[end]);
        const std::size_t next = end + (byte >= 0x81 && byte <= 0xFE ? 2 : 1);
        // Example with limit 4 and the bytes A, 0xB0 0xA1, 0xC4 0xE3: end becomes 1, then 3, then
        // next would be 5, so three bytes are kept and an ellipsis is added.
        if (next > limit) break;
        end = next;
    }
    return fromGbk(bytes.substr(0, end)) + QChar(0x2026);
}

void FriendListModel::clear() {
    // Skipped when empty, so no reset is signalled when nothing changes.
    if (m_entries.empty()) return;
    beginResetModel();
    m_entries.clear();
    m_published = 0;
    endResetModel();
}

// The view does not see this entry until publish runs.
void FriendListModel::append(std::string bytes) { m_entries.push_back({std::move(bytes), 0}); }

std::int32_t FriendListModel::value(int index) const {
    return index >= 0 && index < count() ? m_entries[static_cast<std::size_t>(index)].value : 0;
}

void FriendListModel::setValue(int index, std::int32_t value) {
    if (index < 0 || index >= count()) return;
    m_entries[static_cast<std::size_t>(index)].value = value;
    if (index < m_published) emit dataChanged(this->index(index), this->index(index), {kValueRole});
}

void FriendListModel::publish() {
    if (m_published == count()) return;
    // Announces rows m_published through count()-1. For example, with 3 published and 5 entries,
    // rows 3 and 4 are inserted.
    beginInsertRows({}, m_published, count() - 1);
    m_published = count();
    endInsertRows();
}

int FriendListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_published;
}

QVariant FriendListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_published) return {};
    const Entry& entry = m_entries[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return shownItemText(entry.bytes, kShownBytes);
        case kBytesRole:
            return QByteArray::fromStdString(entry.bytes);
        case kValueRole:
            return entry.value;
        default:
            return {};
    }
}

}  // namespace tavimo
