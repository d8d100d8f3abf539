#pragma once

#include <memory>

#include <QModelIndex>
#include <QObject>
#include <QPointer>

class CChangeStops;
class CDudadivTreeView;
class CHelpDiffFrame;
class CTopicFormView;

// Steps from one difference to the next or the previous one. In the tree the
// stops are those of CChangeStops (with the moves, if the tree shows them), in
// tree order, among the items the filters show; a stop's parents are expanded
// and it is selected and scrolled into view. While a changed topic, or a topic
// moved here and changed on the way, is shown merged, the changed places of its
// title and then of its text are stops too, each selected in its field, before
// the step goes on to the next item; a step back arrives at a topic's last
// place. The old place of a moved topic is one stop: its changes are walked
// at the new place.
class CChangeNavigator : public QObject {
    Q_OBJECT

public:
    explicit CChangeNavigator(CHelpDiffFrame& frame, QObject* parent = nullptr);
    ~CChangeNavigator() override;

    // False, changing nothing, when there is no further stop that way.
    bool Next() { return Step(true); }
    bool Previous() { return Step(false); }

    // The tree's next stop after (or before) a view index, invalid for none;
    // from an invalid index the first (or the last) stop.
    QModelIndex FindStop(const QModelIndex& from, bool forward) const;
    // Expands the parents of a view index, selects it and scrolls it into view.
    void SelectInTree(const QModelIndex& view) const;
    // The stops of the tree as it is laid out now.
    const CChangeStops& GetStops() const;

private:
    bool Step(bool forward);
    bool StepInTopic(bool forward);
    CHelpDiffFrame& m_frame;
    mutable std::unique_ptr<CChangeStops> m_pStops;
    QPointer<CTopicFormView> m_pForm;  // the topic view the place belongs to
    int m_nPlace = -1;                 // index into the title's and the text's places
};
