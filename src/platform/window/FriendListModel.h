#pragma once
// The items of 列表框_好友列表: each entry's exact GBK bytes and its value. Entries are added
// to the model at once and handed to the view in batches (publish), so adding one costs the
// same however long the list is; the view re-lays itself out once per batch, not per entry.
#include <QAbstractListModel>
#include <cstdint>
#include <string>
#include <vector>

namespace tavimo {

class FriendListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kBytesRole = Qt::UserRole;
    static constexpr int kValueRole = Qt::UserRole + 1;
    // An item shows at most this many bytes of its text, cut at a character's edge; a name
    // of megabytes from a broken page must not cost megabytes in every repaint.
    static constexpr std::size_t kShownBytes = 256;

    explicit FriendListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    void clear();
    void append(std::string bytes);
    // Every entry, also those the view has not been given yet.
    int count() const { return static_cast<int>(m_entries.size()); }
    std::int32_t value(int index) const;
    void setValue(int index, std::int32_t value);
    // Hands the entries added since the last call to the view, in one insertion.
    void publish();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Entry {
        std::string bytes;
        std::int32_t value = 0;
    };
    std::vector<Entry> m_entries;
    int m_published = 0;  // the view knows the first m_published entries
};

// What an item shows of its bytes: all of them, or the first at most `limit` bytes that end
// on a GBK character's edge, followed by an ellipsis.
QString shownItemText(const std::string& bytes, std::size_t limit);

}  // namespace tavimo
