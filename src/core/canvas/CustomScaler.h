#pragma once

// Maps millimetres to integer device pixels and back. Inputs are the device
// resolution, the zoom, the scroll position and origin of the view (pixels) and
// two model offsets (millimetres); Recalc derives the offsets and scales used
// by every mapping. Every length, horizontal ones included, uses the vertical
// scale.
class TCustomScaler
{
public:
    enum ResetKind { UnitDevice = 0, ScreenDevice = 1, PrinterDevice = 2 };

    TCustomScaler();
    virtual ~TCustomScaler() = default;

    virtual void Recalc();
    virtual void SetZoom(float zoom);
    // Zoom 1, every offset and scroll position 0, and the resolution of the
    // given kind of device; a printer also moves the origin by its physical
    // printable-area offsets.
    virtual void Reset(int kind);

    int DeviceX(float x) const;
    int DeviceY(float y) const;
    int DeviceLength(float l) const;
    float ModelX(float px) const;
    float ModelY(float py) const;
    float ModelLength(float px) const;

    void SetScrollX(int value);
    void SetScrollY(int value);
    void SetSheetOffsetX(float value);
    void SetSheetOffsetY(float value);
    void SetExtraOffsetX(float value);
    void SetExtraOffsetY(float value);
    void SetOriginX(int value);
    void SetOriginY(int value);
    void SetPixelsPerMMX(float value);
    void SetPixelsPerMMY(float value);

    int DevOffsetX() const { return m_devOffsetX; }
    int DevOffsetY() const { return m_devOffsetY; }
    float ModelOffsetX() const { return m_modelOffsetX; }
    float ModelOffsetY() const { return m_modelOffsetY; }
    float ScaleX() const { return m_scaleX; }
    float ScaleY() const { return m_scaleY; }
    int ScrollX() const { return m_scrollX; }
    int ScrollY() const { return m_scrollY; }
    float SheetOffsetX() const { return m_sheetOffsetX; }
    float SheetOffsetY() const { return m_sheetOffsetY; }
    float ExtraOffsetX() const { return m_extraOffsetX; }
    float ExtraOffsetY() const { return m_extraOffsetY; }
    int OriginX() const { return m_originX; }
    int OriginY() const { return m_originY; }
    float PixelsPerMMX() const { return m_pixelsPerMMX; }
    float PixelsPerMMY() const { return m_pixelsPerMMY; }
    float Zoom() const { return m_zoom; }

protected:
    // Resolution in pixels per inch and printable-area offset in pixels of the
    // device a Reset refers to.
    struct DeviceMetrics
    {
        double dpiX = 25.4;
        double dpiY = 25.4;
        int offsetX = 0;
        int offsetY = 0;
    };
    // The screen for ScreenDevice; the printer for PrinterDevice (the base has
    // no printer and answers with the screen's resolution and no offset).
    virtual DeviceMetrics MetricsFor(int kind) const;
    static DeviceMetrics ScreenMetrics();

private:
    void ApplyReset(const DeviceMetrics &metrics, bool useOffsets);

    int m_devOffsetX = 0;
    int m_devOffsetY = 0;
    float m_modelOffsetX = 0.0f;
    float m_modelOffsetY = 0.0f;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    int m_scrollX = 0;
    int m_scrollY = 0;
    float m_sheetOffsetX = 0.0f;
    float m_sheetOffsetY = 0.0f;
    float m_extraOffsetX = 0.0f;
    float m_extraOffsetY = 0.0f;
    int m_originX = 0;
    int m_originY = 0;
    float m_pixelsPerMMY = 1.0f;
    float m_pixelsPerMMX = 1.0f;
    float m_zoom = 1.0f;
};
