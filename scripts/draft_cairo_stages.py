"""Drafts Cairo's stages from hand-made board shapes and obstacle motifs (scripts/stage_drafts.py). A stage keeps the
moves and stars that it has: scripts/tune_stages.py sets those from the bot's plays.

    python3 scripts/draft_cairo_stages.py
"""
from stage_drafts import Drafter, rows, cols, tri, diamond, solid_diamond, diag, checker, frame, box, ring, pts

S = Drafter('cairo').stage
S(301, 'khan_el_khalili', 'The great bazaar: its lanes roofed with bubbles of coloured glass, lamps hung over every stall.',
  layers=[('B1', rows(4, cols=range(1, 8)) | rows(6, cols=(1, 3, 5, 7)))])
S(302, 'corniche', 'The river road: boxes of oranges stacked along the wall where the river runs past.',
  layers=[('W1', (diag(3) | diag(5)) & box(3, 9, 0, 8)), ('B1', rows(9, cols=range(0, 9)))])
S(303, 'great_pyramid', 'The great pyramid: stone on stone, the largest at the bottom.', shape='pyramid',
  layers=[('W1', tri(5, 5) - tri(5, 3)), ('W2', tri(5, 3))])
S(304, 'sphinx', 'The sphinx lies at the foot of the plateau, its paws caged in scaffolding for the restorers.',
  layers=[('C1', box(6, 7, 1, 3) | box(6, 7, 5, 7)), ('W1', pts((5, 4), (4, 4)))])
S(305, 'felucca', 'A felucca under its slanting sail, bubbles of spray at the bow.', shape='dunes',
  layers=[('B2', tri(3, 2, 3)), ('B1', tri(3, 4, 3) - tri(3, 2, 3)), ('W1', rows(8, 9, cols=range(1, 8)))])
S(306, 'cairo_tower', 'The lattice tower: its shaft of boxes rises to the lotus at the top.', shape='obelisk',
  layers=[('W2', cols(4, rs=range(3, 9))), ('W1', cols(3, 5, rs=range(6, 9))), ('B1', pts((2, 3), (2, 5), (3, 3), (3, 5)))])
S(307, 'koshary', 'Koshary: rice, lentils and crisp onions heaped in a bowl, a cookie for every helping.', shape='bowl',
  layers=[('K2', box(8, 8, 3, 5)), ('K1', box(6, 9, 1, 7) - box(8, 8, 3, 5))])
S(308, 'citadel_walls', 'The citadel: its walls along the hill, the guards caged in their towers.',
  layers=[('W2', rows(6, cols=range(0, 9))), ('C1', pts((5, 0), (5, 4), (5, 8)))])
S(309, 'papyrus', 'The papyrus beds by the river, flowers open between the stems.',
  layers=[('f', pts((3, 2), (3, 6), (5, 1), (5, 4), (5, 7), (7, 3), (7, 5)))])
S(310, 'fanous', 'The lantern makers: a lantern of each colour hangs in the street of tin.', shape='twin',
  layers=[('Wr1', pts((4, 1), (4, 7))), ('Wy1', pts((6, 1), (6, 7))), ('Wb1', pts((5, 4), (7, 4))), ('Wg1', pts((8, 2), (8, 6)))])
S(311, 'museum', 'The museum of antiquities: the little gilded figures are carried out of the crowded hall.',
  dolls=True, layers=[('DOLL_B', pts((1, 2), (1, 6))), ('W1', rows(4, cols=(1, 2, 3, 5, 6, 7)))])
S(312, 'step_pyramid', 'The step pyramid: six terraces, each of sturdier stone than the one above.', shape='steps',
  layers=[('W1', rows(5, cols=range(1, 8))), ('W2', rows(7, cols=range(1, 8)))])
S(313, 'mint_tea', 'Tea with mint in little glasses, their steam rising in bubbles.', shape='crescent',
  layers=[('B2', pts((5, 1), (5, 7), (6, 2), (6, 6))), ('B1', rows(4, cols=range(2, 7)) | rows(8, cols=(1, 2, 6, 7)))])
S(314, 'camel_ride', 'The camels kneel and rise: everything falls upward on the ride to the plateau.', gravity='up',
  layers=[('B1', rows(5, 7, cols=range(1, 8))), ('W2', pts((3, 2), (3, 6))), ('W1', rows(9, cols=range(2, 7)))])
S(315, 'hanging_church', 'The hanging church over the old gate: its pews caged in carved wood.', shape='gate',
  layers=[('C1', box(4, 5, 3, 5)), ('C2', pts((7, 0), (7, 8)))])
S(316, 'al_azhar', 'The old mosque and its school: scholars share cookies under the arcades.',
  layers=[('K1', rows(5, cols=range(0, 9, 2))), ('K2', rows(7, cols=range(1, 9, 2)))])
S(317, 'spice_market', 'The spice market: sacks of every colour, cumin, saffron, indigo and mint.',
  layers=[('Wr1', pts((4, 1), (4, 2))), ('Wy1', pts((4, 6), (4, 7))), ('Wb1', pts((6, 1), (6, 2))), ('Wg1', pts((6, 6), (6, 7))), ('B1', box(5, 5, 3, 5))])
S(318, 'dates', 'Dates in the market, sticky and sweet, sold in coloured jars of jam.', shape='bowl',
  layers=[('Jr1', pts((5, 3), (5, 5), (6, 4))), ('Jy1', pts((7, 2), (7, 6), (8, 1), (8, 7))), ('W1', rows(8, 9, cols=range(2, 7)))])
S(319, 'tahrir', 'The great square: the traffic goes round and round the ring in the middle.',
  layers=[('W2', ring(5, 4, 2)), ('B1', solid_diamond(5, 4, 1) | rows(9, cols=range(0, 9)))])
S(320, 'obelisk', 'Two obelisks stand before the temple gate, carved from top to bottom.', shape='obelisk',
  layers=[('W2', cols(2, 6, rs=range(4, 9))), ('C1', pts((3, 2), (3, 6)))])
S(321, 'scarab', 'The scarab rolls the sun across the sky: a ring of gold around a heart of blue.',
  layers=[('W1', diamond(5, 4, 3)), ('B2', solid_diamond(5, 4, 1))])
S(322, 'bab_zuweila', 'The southern gate: two minarets on its towers, and the way through them caged.', shape='twin',
  layers=[('W2', box(6, 7, 0, 1) | box(6, 7, 7, 8)), ('C1', rows(8, cols=range(3, 6)))])
S(323, 'desert_dunes', 'The dunes at the edge of the city, rippled by the wind, with the flowers after rain.', shape='dunes',
  layers=[('f', pts((4, 2), (4, 6), (6, 0), (6, 4), (6, 8))), ('W1', rows(8, cols=(1, 3, 5, 7)))])
S(324, 'ful_medames', 'Beans for breakfast, slow-cooked overnight in their copper pots.', shape='pyramid',
  layers=[('K2', tri(5, 3)), ('K1', rows(8, cols=range(1, 8)) - tri(5, 3))])
S(325, 'tanoura', 'The whirling dancers: their skirts of many colours spin out like wheels.',
  layers=[('B2', ring(5, 4, 1)), ('B1', ring(5, 4, 3) & checker(2, 8, 0))])
S(326, 'nilometer', 'The nilometer: steps down into the water, where the river rose and fell.', warp=4,
  layers=[('W1', rows(3, cols=range(1, 8, 2))), ('B1', rows(8))])
S(327, 'lotus', 'The lotus opens on the water: petals of blue, a cage of gold at its heart.', shape='crescent',
  layers=[('f', pts((5, 1), (5, 7), (4, 2), (4, 6))), ('C1', pts((6, 4), (5, 4), (9, 4)))])
S(328, 'cartouche', 'A king\'s name in its cartouche: the frame of stone and the signs inside it.',
  layers=[('W1', frame(3, 8, 1, 7)), ('C1', box(5, 6, 3, 5))])
S(329, 'ibn_tulun', 'The spiral minaret: its stair winds up the outside, and everything climbs it.', gravity='up', shape='obelisk',
  layers=[('W2', pts((4, 1), (5, 3), (6, 5), (7, 7), (8, 1), (8, 7))), ('B1', pts((3, 4), (5, 4), (7, 4)) | rows(9, cols=range(2, 7)))])
S(330, 'moon_over_giza', 'The moon over the plateau: the pyramids silver, the sand cold, the bubbles of starlight.', shape='pyramid',
  colors=5, layers=[('W2', tri(6, 4)), ('B2', pts((2, 4), (3, 3), (3, 5)))])
S(331, 'river_ferry', 'The ferry across the river: down one bank, under the water and up the other.', warp=5,
  layers=[('C1', rows(3, cols=range(0, 9, 2))), ('W1', rows(9, cols=range(0, 9)))])
S(332, 'gezira', 'The island in the river: its gardens, its club and its tower, water all round.', shape='island',
  layers=[('W1', box(5, 6, 2, 6)), ('f', pts((3, 1), (3, 7)))])
S(333, 'hieroglyphs', 'The carved wall: signs of birds, eyes and reeds, each in its own cage.',
  layers=[('C1', checker(4, 7, 0, range(1, 8)))])
S(334, 'oud', 'The oud player in the cafe: every string a row of cookies.',
  layers=[('K1', rows(4, 8, cols=range(1, 8))), ('K2', rows(6, cols=range(1, 8)))])
S(335, 'basbousa', 'Basbousa: semolina cake soaked in syrup, cut in diamonds, an almond on each.',
  layers=[('Jr1', solid_diamond(5, 2, 1)), ('Jb1', solid_diamond(5, 6, 1))])
S(336, 'solar_boat', 'The sun boat of the king: its oarsmen carried out of the dark museum to the light.', dolls=True,
  layers=[('DOLL_B', pts((1, 1), (1, 4), (1, 7))), ('W2', rows(5, cols=range(0, 9)) - pts((5, 4))), ('B1', rows(7, cols=range(2, 7)))])
S(337, 'sound_and_light', 'The show at night: the sphinx speaks, and lights of every colour play on the stones.', shape='pyramid',
  layers=[('B3', pts((3, 4))), ('B2', pts((4, 3), (4, 5))), ('B1', rows(7, cols=range(1, 8)))])
S(338, 'tentmakers', 'The street of the tentmakers: stitched panels of every colour hung on both sides.', shape='twin',
  layers=[('Wr1', cols(0, rs=range(4, 7))), ('Wb1', cols(8, rs=range(4, 7))), ('Wy1', rows(8, cols=range(3, 6))), ('C1', pts((6, 2), (6, 6)))])
S(339, 'coptic_cairo', 'The old quarter of churches: narrow lanes, heavy doors, iron grilles twice locked.',
  layers=[('C2', rows(5, cols=range(1, 8, 2))), ('C1', rows(7, cols=range(0, 9, 2)))])
S(340, 'caravan', 'The caravan sets out: camels loaded with boxes, the drivers carried down to the road.', dolls=True,
  colors=5, layers=[('DOLL_B', pts((1, 2), (1, 6))), ('W2', box(4, 5, 0, 2) | box(4, 5, 6, 8)), ('W1', rows(7, cols=range(1, 8)))])
S(341, 'zamalek_gardens', 'The gardens of the island: fountains and flowerbeds between the old villas.', shape='island',
  layers=[('f', pts((4, 2), (4, 6), (6, 4), (8, 3), (8, 5))), ('B1', pts((5, 4), (7, 4)))])
S(342, 'ramadan_lanterns', 'The month of lanterns: the makers blow bubbles of coloured glass all night long.',
  layers=[('BUBBLE_MAKER1', pts((6, 2), (6, 6))), ('B1', rows(3, cols=range(1, 8)) | pts((5, 2), (5, 6))), ('B2', pts((4, 4)))])
S(343, 'sugar_cane', 'Sugar cane juice: the stalks fed through the press, the glasses filled in rows.', shape='gate',
  layers=[('W1', cols(0, 8, rs=range(3, 8))), ('K1', rows(8, cols=range(3, 6)))])
S(344, 'qalawun', 'The hospital and tomb of the sultan: stone walls three times thick.',
  layers=[('W3', pts((6, 3), (6, 5))), ('W2', rows(7, cols=range(2, 7))), ('W1', rows(8, cols=range(1, 8)))])
S(345, 'mokattam', 'The hills above the city: the road climbs, and the pieces climb with it.', gravity='up', shape='dunes',
  layers=[('K2', rows(5, cols=range(1, 8))), ('K1', rows(7, cols=range(1, 8))), ('C1', pts((8, 2), (8, 6), (3, 4)))])
S(346, 'golden_mask', 'The golden mask of the young king: stripes of blue and gold, eyes of stone.',
  layers=[('Wb1', rows(4, 6, cols=range(2, 7))), ('Wy1', rows(5, 7, cols=range(2, 7)))])
S(347, 'mashrabiya', 'The carved window screen: light through the wooden lattice, each opening caged.',
  layers=[('C1', checker(3, 8, 1, range(1, 8))), ('W1', pts((9, 0), (9, 8)))])
S(348, 'perfume', 'The perfume shop: bottles of blown glass, bubbles of scent in every one.', shape='crescent',
  layers=[('B2', rows(5, cols=(0, 1, 7, 8))), ('B1', rows(6, 8, cols=range(0, 9)))])
S(349, 'alabaster', 'The alabaster mosque: its white stone cut in rounds like biscuits.', shape='steps',
  layers=[('K2', rows(5, cols=range(1, 8))), ('K1', rows(7, cols=range(0, 9)))])
S(350, 'bent_pyramid', 'The bent pyramid: its builders changed the angle half way up, and the stone is hard.', shape='pyramid',
  colors=5, layers=[('W3', pts((5, 4))), ('W2', tri(6, 3) - pts((6, 4))), ('C1', rows(9, cols=range(0, 9, 2)))])
S(351, 'heliopolis_tram', 'The old tram to the suburb of palaces: in at one stop, out at the next.', warp=3,
  layers=[('B1', rows(6, cols=range(0, 9))), ('W1', rows(8, cols=range(1, 8, 2)))])
S(352, 'baron_palace', 'The palace like a temple in the suburb: its towers, its terraces and its iron gates.', shape='twin',
  layers=[('C2', box(5, 6, 0, 1) | box(5, 6, 7, 8)), ('W1', rows(8, cols=range(2, 7)))])
S(353, 'nile_cruise', 'The river cruise: passengers carried down to the landing, boxes of luggage in the way.', dolls=True, shape='bowl',
  layers=[('DOLL_B', pts((1, 1), (1, 7))), ('W1', rows(5, cols=range(0, 9))), ('W2', rows(7, cols=range(2, 7)))])
S(354, 'kunafa', 'Kunafa: golden threads of pastry over cream, sold hot from the round trays.',
  layers=[('Jy1', ring(5, 4, 1)), ('Jr1', pts((8, 1), (8, 7)))])
S(355, 'sun_temple', 'The temple of the sun: its ring of columns, its court, its altar of bubbles.',
  layers=[('W2', ring(5, 4, 3) & checker(2, 8, 1)), ('B2', solid_diamond(5, 4, 1))])
S(356, 'treasure', 'The treasure room: chests of gold under heavy lids, caged and locked.',
  layers=[('C2', box(6, 7, 2, 6)), ('W2', rows(4, cols=(1, 7)))])
S(357, 'starry_desert', 'Night in the desert: the stars close overhead, the bubbles of the milky way.', shape='dunes',
  colors=5, layers=[('B2', checker(3, 5, 0)), ('B1', rows(7, 8, cols=range(1, 8)))])
S(358, 'bazaar_night', 'The bazaar at night: the lamps lit, the stalls open late, the cookies warm.',
  layers=[('K2', rows(4, cols=range(1, 8, 2))), ('B1', rows(6, cols=range(0, 9))), ('K1', rows(8, cols=range(0, 9, 2)))])
S(359, 'minarets_dawn', 'The minarets at dawn: a thousand towers over the city as the first light comes.', shape='obelisk',
  layers=[('W2', cols(0, 4, 8, rs=range(4, 8))), ('C1', rows(9, cols=(2, 6)))])
S(360, 'farewell_pyramids', 'Farewell at the pyramids: the sphinx, the boats and the lanterns once more.', shape='pyramid', dolls=True,
  layers=[('DOLL_B', pts((1, 4))), ('W2', tri(5, 3)), ('B1', rows(8, cols=range(1, 8))), ('C1', pts((7, 1), (7, 7)))])
