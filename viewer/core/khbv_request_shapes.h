// The shape listings of the object information report: the vertex records of board polylines (widths,
// arcs, tapers), the outline and cutouts of board surfaces with their area, the parameters of mesh
// planes, and the shape of each figure of a pad. Each writer appends to the report's text; the report
// (khbv_request_report.h) writes or sends it.
#pragma once

#include <string>

class KgeoFigure;
class KhbvDBPrim;
class KpatPolygon;

// Kind 3: line type and pen type of the first figure (a board polyline), then the shapes.
void KhbvRequestLineStyle(std::string& out, const KhbvDBPrim& prim);
// Pen width, painting width and painting angle of the first figure (a board surface, or a mesh plane),
// when it is one.
void KhbvRequestSurfaceLines(std::string& out, const KhbvDBPrim& prim, int typeCode);
// Board polylines as vertex listings, surfaces and mesh planes as outlines; with `surfaceLines` first the
// surface lines.
void KhbvRequestShapes(std::string& out, const KhbvDBPrim& prim, bool surfaceLines);
void KhbvRequestVertexList(std::string& out, const KgeoFigure& polyline);
// The outline rows of a polygon or surface, numbered from 1, then each cutout with the numbering going on.
void KhbvRequestOutline(std::string& out, const KpatPolygon& polygon);
// A surface: its area (when the display unit is one of the four) and its outline; a mesh plane: its outline.
void KhbvRequestAreaOutline(std::string& out, const KgeoFigure& figure);
void KhbvRequestPadShape(std::string& out, const KgeoFigure& figure);
// Kind 28: the mesh information; with `everyDefinition` false, each further mesh definition gives only its
// heading and its mesh line (the text sent piece by piece).
void KhbvRequestMesh(std::string& out, const KhbvDBPrim& prim, bool everyDefinition);
