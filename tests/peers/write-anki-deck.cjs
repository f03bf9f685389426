// Writes an Anki package with anki-apkg-export: the notes of the JSON file argv[2]
// ([[front, back], ...]) and a picture, to argv[3].
const fs = require('fs');
const AnkiExport = require('anki-apkg-export').default;

const notes = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const deck = new AnkiExport('Peer deck');
deck.addMedia('cat.png', Buffer.from('not really a picture'));
for (const [front, back] of notes)
    deck.addCard(front, back);
deck.save()
    .then((zip) => fs.writeFileSync(process.argv[3], zip, 'binary'))
    .catch((error) => {
        console.error(error);
        process.exit(1);
    });
