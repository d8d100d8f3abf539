#pragma once

#include <cstdint>

#include <QTreeWidgetItem>

#include "compare/HelpDiff.h"

// One item of the comparison tree. It keeps what it shows as borrowed pointers
// into the frame's help files and records and makes its label and icon only
// when the view asks, so that a tree of millions of items stays small and quick
// to build. Its datum tells a changed topic's record from a topic.
class CDiffTreeItem : public QTreeWidgetItem {
public:
    enum LabelKind { LABEL_WHOLE, LABEL_FIRST_WORD };

    // The item datum: null, a changed topic's record, or a topic.
    class Datum {
    public:
        Datum() = default;
        static Datum Of(const CTopicDiff* diff) { return Datum(diff, TAG_TOPIC_DIFF); }
        static Datum Of(const IOLib::Topic* topic) { return Datum(topic, TAG_TOPIC); }

        bool IsNull() const { return m_nValue == 0; }
        const CTopicDiff* GetTopicDiff() const {
            return Tag() == TAG_TOPIC_DIFF ? static_cast<const CTopicDiff*>(Pointer()) : nullptr;
        }
        const IOLib::Topic* GetTopic() const {
            return Tag() == TAG_TOPIC ? static_cast<const IOLib::Topic*>(Pointer()) : nullptr;
        }

    private:
        // Both kinds are aligned to at least 4 bytes, so the low bits carry the tag.
        enum : std::uintptr_t { TAG_TOPIC_DIFF = 1, TAG_TOPIC = 2, TAG_MASK = 3 };
        Datum(const void* pointer, std::uintptr_t tag)
            : m_nValue(pointer ? reinterpret_cast<std::uintptr_t>(pointer) | tag : 0) {}
        std::uintptr_t Tag() const { return m_nValue & TAG_MASK; }
        const void* Pointer() const { return reinterpret_cast<const void*>(m_nValue & ~TAG_MASK); }

        std::uintptr_t m_nValue = 0;
    };

    CDiffTreeItem(const IOLib::String& label, LabelKind labelKind, int image, int selectedImage,
                  Datum datum);

    QVariant data(int column, int role) const override;

    QString GetLabel() const;
    int GetImage() const { return m_nImage; }
    int GetSelectedImage() const { return m_nSelectedImage; }
    Datum GetDatum() const { return m_datum; }

private:
    const IOLib::String* m_pLabel;
    Datum m_datum;
    unsigned char m_nLabelKind;
    unsigned char m_nImage;
    unsigned char m_nSelectedImage;
};
