// The splitter of the file panes: divides its rectangle between the controls hosted on it with the tag
// "LO" or "HI" (any letter case), separated by a drag strip. While the strip is dragged only a coloured
// indicator follows the mouse within the travel limits; on release the split is applied, the tagged
// controls are placed once and NewSplit reports the split in percent. Untagged controls are never moved.
//
// Positions and sizes are in twips; thicknesses are given in pixels; the split and limits in percent.
// SPL_PerCent is the LO side's share: side by side from the left edge to the indicator, one above the
// other from the indicator to the bottom edge.
#pragma once

#include "platform/Controls.h"

#include <QList>
#include <QPointer>
#include <functional>

class TP_WinSplit : public vb::Control<QWidget> {
public:
    explicit TP_WinSplit(QWidget* parent = nullptr);

    // ---- the host's controls: put on the splitter with their tag ("LO", "HI" or any other text)
    void Host(QWidget* control, const QString& tag);
    QString TagOf(const QWidget* control) const;
    void SetTagOf(QWidget* control, const QString& tag);

    // ---- properties
    int SPL_PerCent() const;
    void SetSPL_PerCent(int v);
    int SPL_Orientation() const { return m_orientation; }
    void SetSPL_Orientation(int v);
    int SPL_Limit_LO() const { return m_limitLo; }
    void SetSPL_Limit_LO(int v);
    int SPL_Limit_HI() const { return m_limitHi; }
    void SetSPL_Limit_HI(int v);
    int SPL_SenseWidth() const { return m_senseWidth; }
    void SetSPL_SenseWidth(int v);
    int SPL_Ind_Width() const { return m_indWidth; }
    void SetSPL_Ind_Width(int v);
    int SPL_Ind_Inset() const { return m_indInset; }
    void SetSPL_Ind_Inset(int v);
    vb::OleColor SPL_Ind_Color() const { return m_indColor; }
    void SetSPL_Ind_Color(vb::OleColor v);
    bool SPL_SwappedCtls() const { return m_swapped != 0; }
    void SetSPL_SwappedCtls(bool v);

    // Lays the hosted controls out at the current split; places nothing when the split equals the one
    // last laid out (a resize or a property write makes the next layout run).
    void SizeControls();
    // The resize sequence: limits, strip and indicator, then SizeControls.
    void Resize();

    // ---- the strip's mouse (X, Y in twips relative to the strip)
    void imgSense_MouseDown(int Button, int Shift, float X, float Y);
    void imgSense_MouseMove(int Button, int Shift, float X, float Y);
    void imgSense_MouseUp(int Button, int Shift, float X, float Y);

    // Where the strip and the indicator are, in twips; whether a drag is under way; the drag limits.
    QRectF SenseRect() const { return m_sense; }
    QRectF IndicatorRect() const { return m_indicator; }
    bool IndicatorVisible() const;
    bool Dragging() const { return m_dragging; }
    int DragLimitLow() const { return m_dragMin; }
    int DragLimitHigh() const { return m_dragMax; }

    // NewSplit(NewPerCent) after every release over the strip; PropertyChanged(saved name) on each
    // property write that the host is to save.
    std::function<void(int NewPerCent)> NewSplit;
    std::function<void(const QString& name)> PropertyChanged;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Hosted {
        QPointer<QWidget> control;
        QString tag;
    };
    void computeLimits();
    void placeStrip();
    void placeIndicator();
    void report(const QString& name);
    bool sideBySide() const { return m_orientation == 0; }
    double widthTwips() const;
    double heightTwips() const;

    QWidget* imgSense;
    QWidget* picIndicator;
    QList<Hosted> m_hosted;

    float m_split = 50;
    float m_lastLaid = 110;
    int m_orientation = 0;
    int m_limitLo = 10;
    int m_limitHi = 90;
    int m_senseWidth = 8;
    int m_indWidth = 4;
    int m_indInset = 4;
    vb::OleColor m_indColor = 0x8000000D;
    qint16 m_swapped = 0;

    double m_margin = 0;
    double m_s = 0, m_i = 0, m_n = 0, m_d = 0;
    int m_dragMin = 0, m_dragMax = 0;
    QRectF m_sense, m_indicator;
    float m_originX = 0, m_originY = 0;
    bool m_dragging = false;
};
