// The object information report: what a picked display primitive is, on which layer, to which component,
// pin, padstack and net it belongs, and its geometry in the display unit. The viewer writes it to the
// context's output file (or, when that cannot be opened, sends it piece by piece as output text) each time
// the base handler picks an object.
//
//   \n=== <kind label> ===   (<belongs to component><terminal>)
//   Layer name      :<display name>[ (Document Layer)]
//   Ref-Des         :<reference> (A Side|B Side)       when the primitive belongs to a component
//   PART_NAME       :<part name>
//   COMPONENT_COORDINATE:[x,y]
//   ARRANGEMENT_ANGLE:<degrees>
//   PAD_STACK       :<name>       From-To :<first> - <last>     when it has a padstack
//   Pin No.         :<pin name>   NetName :<net>
//   <the body of its kind>
//   ----------------------------------------------------------------   (64 dashes)
//
// Every coordinate pair is written as [x,y]: with a point between them ("1.5.2.0") a pair could not be
// read back.
#pragma once

#include <ostream>
#include <string>
#include <vector>

class KhbvDBLayer;
class KhbvDBNoun;
class KhbvDBPrim;
class KhbvDisplayDB;

// The report's text; empty for a missing primitive, noun or layer.
std::string KhbvRequestReportText(KhbvDisplayDB& database, const KhbvDBPrim* prim, const KhbvDBNoun* noun,
                                  const KhbvDBLayer* layer);
void KhbvRequestWriteReport(std::ostream& out, KhbvDisplayDB& database, const KhbvDBPrim* prim,
                            const KhbvDBNoun* noun, const KhbvDBLayer* layer);
// The pieces in which the report is sent as output text: the heading in pieces, the layer line, each
// common line, the body line by line (each further mesh definition only with its heading and mesh line),
// and the dash line.
std::vector<std::string> KhbvRequestReportPieces(KhbvDisplayDB& database, const KhbvDBPrim* prim,
                                                 const KhbvDBNoun* noun, const KhbvDBLayer* layer);
