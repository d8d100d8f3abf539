#include "viewer/DiffTreeItem.h"

#include <string_view>

#include "compare/Matching.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/HelpText.h"

CDiffTreeItem::CDiffTreeItem(const IOLib::String& label, LabelKind labelKind, int image,
                             int selectedImage, Datum datum)
    : QTreeWidgetItem(UserType),
      m_pLabel(&label),
      m_datum(datum),
      m_nLabelKind(static_cast<unsigned char>(labelKind)),
      m_nImage(static_cast<unsigned char>(image)),
      m_nSelectedImage(static_cast<unsigned char>(selectedImage)) {}

QString CDiffTreeItem::GetLabel() const {
    if (m_nLabelKind == LABEL_FIRST_WORD) {
        return DecodeLabel(GetFirstWord(*m_pLabel));
    }
    if (!m_pLabel->GetData()) {
        return QString();
    }
    return DecodeLabel(std::string_view(m_pLabel->GetData(), m_pLabel->length));
}

QVariant CDiffTreeItem::data(int column, int role) const {
    if (column == 0) {
        if (role == Qt::DisplayRole) {
            return GetLabel();
        }
        if (role == Qt::DecorationRole) {
            if (auto* view = dynamic_cast<const CDudadivTreeView*>(treeWidget())) {
                return view->GetStateIcon(m_nImage, m_nSelectedImage);
            }
            return QVariant();
        }
    }
    return QTreeWidgetItem::data(column, role);
}
