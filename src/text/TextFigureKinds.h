#pragma once

// Registers the figure classes of this subsystem with the figure registry
// (file tags, upgrades of older kinds) and their drawing tools with the tool
// registry. Called once by RegisterAllFigureKinds.
void RegisterTextFigureKinds();
