// Anchors the game library, so that it builds while its folders are still filling up.
