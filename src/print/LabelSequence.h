#pragma once

#include <QString>

// One label of a multi-label print job: where it goes and what it prints.
struct LabelStep
{
    int Sheet = 1; // counting from 1
    int Position = 1; // 1 ... Columns x Rows, row by row from the top-left
    int DesignIndex = 0; // index into the job's remaining designs
    int TotalCount = 0; // the value of the field "GesNr"

    friend bool operator==(const LabelStep &, const LabelStep &) = default;
};

// Receives the job as the print loops run it. NewSheet comes exactly where
// the printer must start a new page, never after the last label.
class LabelSink
{
public:
    virtual ~LabelSink() = default;
    virtual void NewSheet(int sheet) = 0;
    virtual void Label(const LabelStep &step) = 0;
    // Asked before each label, or after each design when the labels of one
    // design are kept together and the job fills whole sheets.
    virtual bool Aborted() const = 0;
};

// What the print wizard decided for a stock with several labels per sheet.
struct LabelSequenceSetup
{
    int Columns = 1;
    int Rows = 1;
    // Character k is '1' while position k of the first sheet is still on the
    // sheet. Positions beyond the end of the mask count as present.
    QString Mask;
    int DesignCount = 0;
    bool BySheets = false; // fill SheetCount sheets, else CopiesPerDesign labels per design
    bool KeepTogether = true; // all labels of a design in a row, else the designs alternate
    int SheetCount = 0;
    int CopiesPerDesign = 0;
};

// Decides which design goes onto which position of which sheet, without
// drawing anything: the label printer places and prints what Run hands it.
class LabelSequence
{
public:
    explicit LabelSequence(LabelSequenceSetup setup);

    int PositionsPerSheet() const { return m_positions; }
    // The present positions among the first sheet's.
    int FreePositions() const;
    // "GesNr": labels per design. Filling sheets, the free positions of all
    // sheets divided evenly among the designs, rounded down.
    int TotalCount() const;
    // The position after |position| on |sheet|; 1 means a new sheet begins.
    // On the first sheet missing positions are skipped, but position 1 of the
    // next sheet is taken without looking at the mask.
    int NextPosition(int sheet, int position) const;

    void Run(LabelSink &sink) const;

private:
    bool IsPresent(int position) const;
    void RunTogether(LabelSink &sink) const;
    void RunAlternatingSheets(LabelSink &sink) const;
    void RunAlternatingCount(LabelSink &sink) const;

    LabelSequenceSetup m_setup;
    int m_positions = 0;
};
